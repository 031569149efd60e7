// Content loader fuzzing: every input is a scene file built through the real loader against the
// game's registered types and its shipped templates. Anything but a ContentError is a fault.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/EngineModules.h"
#include "game/GameModule.h"

namespace fs = std::filesystem;

namespace {

struct Setup {
    fs::path dir;
    engine::Runtime rt;
    Setup() {
        dir = fs::temp_directory_path() / ("bb-fuzz-content-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        // Instances of the shipped templates resolve as in the game.
        fs::create_directory_symlink(fs::path(BB_SOURCE_CONTENT_DIR) / "Resources",
                                     dir / "Resources");
        engine::Log::SetStderr(false);
        engine::Content::Configure(dir, BB_GENERATED_DIR);
        // The shipped content's layer names, as the program has them.
        static const auto game = bladebolt::CreateGameModule({});
        (void)engine::RegisterModules(BB_SOURCE_CONTENT_DIR, *game);
        rt.MakeCurrent();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    {
        std::ofstream out(setup.dir / "scenes" / "fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<engine::GameObject*> roots;
    try {
        engine::Content::BuildScene(setup.rt, "fuzz", roots);
    } catch (const engine::ContentError&) {
        return 0;  // the answer to bad content
    }
    for (engine::GameObject* r : roots) setup.rt.DestroyImmediate(r);
    return 0;
}
