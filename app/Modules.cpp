#include "app/Modules.h"

#include "engine/core/Runtime.h"

#if BB_HAVE_PHYSICS
#include "engine/content/ObjectBuilder.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#if __has_include("engine/physics/PhysicsTypes.h")
#include "engine/physics/PhysicsTypes.h"
#define BB_PHYSICS_TYPES 1
#endif
#endif

#if BB_HAVE_ANIMATION
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#endif

#if BB_HAVE_AUDIO
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#endif

#if BB_HAVE_INPUT
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#endif

#if BB_HAVE_UI
#include "engine/ui/UISystem.h"
#if __has_include("engine/ui/UiTypes.h")
#include "engine/ui/UiTypes.h"
#define BB_UI_TYPES 1
#endif
#endif

#if BB_HAVE_RENDER
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#if __has_include("engine/render/RenderTypes.h")
#include "engine/render/RenderTypes.h"
#define BB_RENDER_TYPES 1
#endif
#endif

#if BB_HAVE_DESKTOP
#include "engine/platform/DesktopWindow.h"
#endif

namespace bladebolt {
namespace fs = std::filesystem;

void RegisterModuleTypes([[maybe_unused]] engine::TypeRegistry& r) {
#if BB_HAVE_PHYSICS
    engine::ObjectBuilder::SetLayerLookup(engine::LayerMask::NameToLayer);
#endif
#if BB_PHYSICS_TYPES
    engine::RegisterPhysicsTypes(r);
#endif
#if BB_RENDER_TYPES
    engine::RegisterRenderTypes(r);
#endif
#if BB_HAVE_ANIMATION
    engine::RegisterAnimationTypes(r);
#endif
#if BB_HAVE_AUDIO
    engine::RegisterAudioTypes(r);
#endif
#if BB_UI_TYPES
    engine::RegisterUiTypes(r);
#endif
}

std::string LoadModuleSettings([[maybe_unused]] const fs::path& contentDir) {
    std::error_code ec;
#if BB_HAVE_PHYSICS
    if (const fs::path layers = contentDir / "layers.json"; fs::exists(layers, ec))
        if (std::string e = engine::LayerMask::LoadLayers(layers.string()); !e.empty()) return e;
#endif
#if BB_HAVE_INPUT
    if (const fs::path input = contentDir / "input.json"; fs::exists(input, ec)) {
        engine::InputMap map;
        if (std::string e = engine::LoadInputMapFile(input.string(), map); !e.empty()) return e;
    }
#endif
    return {};
}

std::string AddModuleSystems(engine::Runtime& rt, [[maybe_unused]] const fs::path& contentDir,
                             [[maybe_unused]] int screenWidth, [[maybe_unused]] int screenHeight) {
    std::string error;
#if BB_HAVE_INPUT
    auto& input = rt.AddSystem(std::make_unique<engine::InputSystem>());
    input.SetScreenSize(screenWidth, screenHeight);
    std::error_code ec;
    if (const fs::path map = contentDir / "input.json"; fs::exists(map, ec))
        error = input.LoadInputMap(map.string());
#endif
#if BB_HAVE_PHYSICS
    rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
#endif
#if BB_HAVE_ANIMATION
    rt.AddSystem(std::make_unique<engine::AnimationSystem>());
#endif
#if BB_HAVE_AUDIO
    rt.AddSystem(std::make_unique<engine::AudioSystem>());
#endif
#if BB_HAVE_UI
    auto& ui = rt.AddSystem(std::make_unique<engine::UISystem>());
    ui.SetScreenSize(engine::Vector2(float(screenWidth), float(screenHeight)));
#endif
#if BB_HAVE_RENDER
    // Headless it draws nothing, but particles and trails still move; the window attaches the
    // drawing backend.
    auto& render = rt.AddSystem(std::make_unique<engine::RenderSystem>());
#if BB_HAVE_UI
    render.SetUiDrawList(&ui.drawList());
#endif
#endif
    return error;
}

#if BB_HAVE_DESKTOP
void ConnectWindow(engine::Runtime& rt, engine::DesktopWindow& window) {
#if BB_HAVE_INPUT
    if (auto* input = rt.GetSystem<engine::InputSystem>()) {
        input->SetScreenSize(window.width(), window.height());
        window.SetEventCallback([input](const SDL_Event& e) { input->HandleEvent(e); });
    }
#endif
#if BB_HAVE_UI
    if (auto* ui = rt.GetSystem<engine::UISystem>())
        ui->SetScreenSize(engine::Vector2(float(window.width()), float(window.height())));
#endif
    window.SetResizeCallback([&rt](int w, int h) {
#if BB_HAVE_INPUT
        if (auto* input = rt.GetSystem<engine::InputSystem>()) input->SetScreenSize(w, h);
#endif
#if BB_HAVE_UI
        if (auto* ui = rt.GetSystem<engine::UISystem>())
            ui->SetScreenSize(engine::Vector2(float(w), float(h)));
#endif
        (void)rt, (void)w, (void)h;
    });
    window.Attach(rt);
}
#endif

}  // namespace bladebolt
