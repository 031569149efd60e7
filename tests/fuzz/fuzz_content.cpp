// Content fuzzing. An input is a whole content folder as text, entry after entry:
//   === scenes/boot.json            a file: the lines up to the next "=== " line are its bytes
//   === @dir Resources/Objects      a folder
//   === @link Resources/a.json b    a symbolic link to b (resolved in the link's folder)
// The folder is checked as --validate-content checks it: the settings files (application, layers,
// input map, services), every scene and resource, and the game's own check. An input without a
// first "=== " line is one scene, built against the shipped templates. Anything but a
// ContentError or an error naming its file is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Layers.h"
#include "engine/setup/EngineModules.h"
#include "game/BladeboltGame.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEntry = "=== ";
constexpr std::size_t kMaxEntries = 256;

struct Setup {
    // Removed when the process exits (libFuzzer ends with exit()), so runs leave nothing behind.
    engine::test::ScratchDir scratch{"bb-fuzz-content"};
    fs::path root = scratch / "run";
    std::unique_ptr<engine::GamePlugin> game = bladebolt::CreateBladeboltGame({});
    Setup() { engine::Log::SetStderr(false); }
};

// Entry paths stay inside the folder: relative, no "." or ".." parts.
bool Inside(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (const auto& part : fs::path(path))
        if (part == "." || part == ".." || part.empty()) return false;
    return true;
}

void WriteEntry(const fs::path& dir, std::string_view header, std::string_view body) {
    std::error_code ec;
    if (header.rfind("@dir ", 0) == 0) {
        if (Inside(header.substr(5))) fs::create_directories(dir / header.substr(5), ec);
        return;
    }
    if (header.rfind("@link ", 0) == 0) {
        const std::string_view rest = header.substr(6);
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos) return;
        const std::string_view from = rest.substr(0, space), to = rest.substr(space + 1);
        if (!Inside(from) || !Inside(to)) return;
        fs::create_directories((dir / from).parent_path(), ec);
        fs::create_symlink(fs::path(to), dir / from, ec);
        return;
    }
    if (!Inside(header)) return;
    fs::create_directories((dir / header).parent_path(), ec);
    std::ofstream(dir / header, std::ios::binary)
        .write(body.data(), static_cast<std::streamsize>(body.size()));
}

// Unpacks the entries into `dir`; false when the input is no folder (a single scene).
bool Unpack(std::string_view text, const fs::path& dir) {
    if (text.substr(0, kEntry.size()) != kEntry) return false;
    std::size_t at = 0, entries = 0;
    while (at < text.size() && entries++ < kMaxEntries) {
        const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
        const std::string_view header =
            text.substr(at + kEntry.size(), lineEnd - at - kEntry.size());
        const std::size_t bodyAt = std::min(lineEnd + 1, text.size());
        std::size_t next = text.find("\n=== ", bodyAt == 0 ? 0 : bodyAt - 1);
        next = next == std::string_view::npos ? text.size() : next + 1;
        const std::size_t bodyEnd = next > bodyAt ? next - 1 : bodyAt;  // the newline before
        WriteEntry(dir, header, text.substr(bodyAt, bodyEnd > bodyAt ? bodyEnd - bodyAt : 0));
        at = next;
    }
    return true;
}

void CheckFolder(Setup& s, const fs::path& dir) {
    engine::LayerMask::ResetLayers();  // a folder without a layer table has the engine's own
    engine::Content::Configure(dir, BB_GENERATED_DIR);
    if (!engine::RegisterModules(dir, *s.game).empty()) return;  // refused, naming its file
    engine::Content::Validate({"boot"});
    s.game->ValidateContent();
}

void BuildScene(Setup& s, const fs::path& dir, std::string_view text) {
    std::error_code ec;
    fs::create_directories(dir / "scenes", ec);
    // Instances of the shipped templates resolve as in the game.
    fs::create_directory_symlink(fs::path(BB_SOURCE_CONTENT_DIR) / "Resources", dir / "Resources",
                                 ec);
    std::ofstream(dir / "scenes/fuzz.json", std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    engine::Content::Configure(dir, BB_GENERATED_DIR);
    (void)engine::RegisterModules(BB_SOURCE_CONTENT_DIR, *s.game);
    engine::Runtime rt;
    rt.MakeCurrent();
    std::vector<engine::GameObject*> roots;
    engine::Content::BuildScene(rt, "fuzz", roots);
    for (engine::GameObject* r : roots) rt.DestroyImmediate(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    const fs::path dir = setup.root / "content";
    fs::remove_all(setup.root);
    fs::create_directories(dir);
    engine::Resources::UnloadAll();  // nothing of the last input is kept
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        if (Unpack(text, dir))
            CheckFolder(setup, dir);
        else
            BuildScene(setup, dir, text);
    } catch (const engine::ContentError& e) {
        if (e.file().empty()) std::abort();  // every content error names the broken file
    }
    engine::Resources::UnloadAll();
    return 0;
}
