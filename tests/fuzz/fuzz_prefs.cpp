// Preference store fuzzing: any file loads (or is set aside) without a fault, and what loaded
// survives a save and a second load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/PrefStore.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = [] {
        engine::Log::SetStderr(false);
        return fs::temp_directory_path() / ("bb-fuzz-prefs-" + std::to_string(::getpid()));
    }();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.json").string();
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PrefStore store;
    if (!store.Load(file)) return 0;
    if (!store.Save()) std::abort();
    engine::PrefStore again;
    if (!again.Load(file) || again.Values() != store.Values()) std::abort();
    return 0;
}
