// Preference store fuzzing: any file loads (or is set aside) without a fault, and what loaded
// survives a save and a second load unchanged; a save is refused only near the file's cap, and
// then the file on disk stays as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/content/PrefStore.h"
#include "engine/core/Log.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

// The store's cap on its file (a larger one is set aside as corrupt).
constexpr std::size_t kPrefsFileCap = 1u << 20;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::test::ScratchDir scratch = [] {
        engine::Log::SetStderr(false);
        return engine::test::ScratchDir("bb-fuzz-prefs");
    }();  // gone at exit
    const fs::path dir = scratch / "data";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.json").string();
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PrefStore store;
    if (!store.Load(file)) return 0;
    if (!store.Save()) {
        // Only values that would not fit the file may be refused, and then the file is kept.
        std::ifstream in(file, std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        if (size < kPrefsFileCap / 2 ||
            kept != std::string(reinterpret_cast<const char*>(data), size))
            std::abort();
        return 0;
    }
    engine::PrefStore again;
    if (!again.Load(file) || again.Values() != store.Values()) std::abort();
    return 0;
}
