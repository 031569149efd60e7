/*
 * Sets up the engine side of the game: registers content types, checks the settings files, fills a
 * runtime with systems and ties a window to it. The Runtime is what the steps share: systems are
 * added to it once and later looked up by type. ConnectWindow finds only systems already added, so
 * it has to come after AddModuleSystems. Faults are returned as text, empty for success, and an
 * absent settings file is no fault.
 */
#include "app/Modules.h"

#include "engine/ads/AdService.h"
#include "engine/ads/AdSettingsFile.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/net/NetSystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTypes.h"

namespace bladebolt {
namespace fs = std::filesystem;

void RegisterModuleTypes(engine::TypeRegistry& r) {
    engine::ObjectBuilder::SetLayerLookup(engine::LayerMask::NameToLayer);
    engine::RegisterPhysicsTypes(r);
    engine::RegisterRenderTypes(r);
    engine::RegisterAnimationTypes(r);
    engine::RegisterAudioTypes(r);
    engine::RegisterUiTypes(r);
}

// Both files are optional. The error-code form of exists() is used so that a file system error
// does not throw out of startup.
std::string LoadModuleSettings(const fs::path& contentDir) {
    std::error_code ec;
    if (const fs::path layers = contentDir / "layers.json"; fs::exists(layers, ec))
        if (std::string e = engine::LayerMask::LoadLayers(layers.string()); !e.empty()) return e;
    if (const fs::path input = contentDir / "input.json"; fs::exists(input, ec)) {
        // This map is dropped again: loading it only shows that the file can be read.
        // AddModuleSystems loads the same file a second time, into the input system.
        engine::InputMap map;
        if (std::string e = engine::LoadInputMapFile(input.string(), map); !e.empty()) return e;
    }
    return {};
}

namespace {

// Web requests and the ad-mediation service, as content/services.json sets them up.
std::string AddServices(engine::Runtime& rt, const fs::path& contentDir) {
    std::string error;
    engine::AdServiceSettings ads;
    std::string settingsServer;
    std::error_code ec;
    if (const fs::path file = contentDir / "services.json"; fs::exists(file, ec)) {
        error = engine::LoadAdServiceSettings(file.string(), ads);
        if (error.empty()) error = engine::LoadRemoteSettingsUrl(file.string(), settingsServer);
    }
    // Both services are added even after a fault in services.json; the caller learns of the fault
    // from the return value.
    rt.AddSystem(std::make_unique<engine::NetSystem>()).SetRemoteSettingsUrl(settingsServer);
    rt.AddSystem(std::make_unique<engine::AdService>(ads));
    return error;
}

}  // namespace

std::string AddModuleSystems(engine::Runtime& rt, const fs::path& contentDir, int screenWidth,
                             int screenHeight, std::unique_ptr<engine::AudioDevice> audio) {
    std::string error;
    auto& input = rt.AddSystem(std::make_unique<engine::InputSystem>());
    input.SetScreenSize(screenWidth, screenHeight);
    std::error_code ec;
    if (const fs::path map = contentDir / "input.json"; fs::exists(map, ec))
        error = input.LoadInputMap(map.string());
    rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
    rt.AddSystem(std::make_unique<engine::AnimationSystem>());
    if (audio)
        rt.AddSystem(std::make_unique<engine::AudioSystem>(std::move(audio)));
    else
        rt.AddSystem(std::make_unique<engine::AudioSystem>());
    auto& ui = rt.AddSystem(std::make_unique<engine::UISystem>());
    ui.SetScreenSize(engine::Vector2{float(screenWidth), float(screenHeight)});
    // Headless it draws nothing, but particles and trails still move; the window attaches the
    // drawing backend.
    auto& render = rt.AddSystem(std::make_unique<engine::RenderSystem>());
    // The renderer gets a pointer into the interface system, so that system must be made first and
    // must live as long as the renderer uses its list.
    render.SetUiDrawList(&ui.drawList());
    // AddServices runs in the initializer, whatever happened before. If input.json already failed,
    // that earlier fault is the one returned.
    if (std::string e = AddServices(rt, contentDir); error.empty()) error = e;
    return error;
}

void ConnectWindow(engine::Runtime& rt, engine::DesktopWindow& window) {
    if (auto* input = rt.GetSystem<engine::InputSystem>()) {
        input->SetScreenSize(window.width(), window.height());
        // The callback holds a plain pointer, so the input system must outlive the window's use of
        // it.
        window.SetEventCallback([input](const SDL_Event& e) { input->HandleEvent(e); });
    }
    if (auto* ui = rt.GetSystem<engine::UISystem>())
        ui->SetScreenSize(engine::Vector2{float(window.width()), float(window.height())});
    // Looks the systems up again at each resize; the runtime is held by reference and must outlive
    // the callback.
    window.SetResizeCallback([&rt](int w, int h) {
        if (auto* input = rt.GetSystem<engine::InputSystem>()) input->SetScreenSize(w, h);
        if (auto* ui = rt.GetSystem<engine::UISystem>())
            ui->SetScreenSize(engine::Vector2{float(w), float(h)});
        (void)rt, (void)w, (void)h;
    });
    window.Attach(rt);
}

}  // namespace bladebolt
