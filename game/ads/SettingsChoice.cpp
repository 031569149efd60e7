/*
 * Picks the settings document for this run by trying the server's answer first and the cached file
 * second. Both helpers fill the same SettingsChoice, so a refused answer's warning is kept even
 * when the cache then succeeds.
 */
#include "game/ads/SettingsChoice.h"

#include <fmt/format.h>

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"

namespace bladebolt {
namespace {

bool TakeAnswer(const std::string& answer, const std::string& cacheFile, SettingsChoice& c) {
    if (answer.empty()) return false;
    if (std::string why = ReadSettingsDocument(answer, c.members); !why.empty()) {
        // An error page or a cut-off answer must not replace a good cache.
        c.warnings.push_back("Ad network settings from the server are not used: " + why);
        return false;
    }
    // A failed write costs only the cache: the answer is already parsed and is still used for this
    // run.
    if (std::string error = engine::WriteFileAtomically(cacheFile, answer, /*makeFolder=*/true);
        !error.empty())
        c.warnings.push_back("Ad network settings could not be cached: " + error);
    c.text = answer;
    return true;
}

bool TakeCache(const std::string& cacheFile, SettingsChoice& c) {
    std::string text;
    // A cached copy is an answer kept: the cap that answers have holds for it too.
    const engine::FileReadStatus status =
        engine::ReadWholeFile(cacheFile, engine::kSettingsFileCap, text);
    // No warning here, since a first run has no cache yet.
    if (status == engine::FileReadStatus::Missing) return false;
    if (status != engine::FileReadStatus::Ok) {
        c.warnings.push_back(fmt::format("Cached ad network settings are not used: {} {}",
                                         cacheFile, engine::Describe(status)));
        return false;
    }
    if (std::string why = ReadSettingsDocument(text, c.members); !why.empty()) {
        c.warnings.push_back("Cached ad network settings are not used: " + why);
        return false;
    }
    c.text = std::move(text);
    return true;
}

}  // namespace

SettingsChoice ChooseSettings(const std::string& answer, const std::string& cacheFile) {
    SettingsChoice c;
    engine::RemoveStaleTemporaries(cacheFile);
    // The cache is read only when the answer is refused, so an accepted answer never has its
    // members overwritten by older ones.
    c.found = TakeAnswer(answer, cacheFile, c) || TakeCache(cacheFile, c);
    if (!c.found) c.members.clear();
    return c;
}

}  // namespace bladebolt
