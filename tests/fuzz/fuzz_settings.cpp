// Remote settings fuzzing: every input is a server's answer. It is read as a settings document
// (nesting bounded, never by recursion) and chosen the way a start chooses: an accepted answer is
// cached, and the next start without a server reads the same members back from that cache. A
// refused answer never replaces the cache. Anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/FileRead.h"
#include "game/ads/SettingsChoice.h"
#include "game/ads/SettingsDocument.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

bool SameMembers(const bladebolt::SettingsMembers& a, const bladebolt::SettingsMembers& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].value != b[i].value) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::test::ScratchDir scratch("bb-fuzz-settings");  // gone at exit
    const fs::path dir = scratch / "data";
    fs::remove_all(dir);
    const std::string cache = (dir / "balance-settings.json").string();
    const std::string answer(reinterpret_cast<const char*>(data), size);

    bladebolt::SettingsMembers members;
    const bool document = bladebolt::ReadSettingsDocument(answer, members).empty();
    const bladebolt::SettingsChoice first = bladebolt::ChooseSettings(answer, cache);
    if (first.found != (document && !answer.empty())) std::abort();
    if (first.found && !SameMembers(first.members, members)) std::abort();

    // The next start, with no server: the cache gives back what was accepted (answers come
    // capped at the size a cached copy may have), and nothing at all after a refusal.
    const bladebolt::SettingsChoice next = bladebolt::ChooseSettings("", cache);
    if (answer.size() <= engine::kSettingsFileCap && next.found != first.found) std::abort();
    if (next.found && first.found && !SameMembers(next.members, members)) std::abort();
    return 0;
}
