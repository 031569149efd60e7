#include "game/ads/SettingsChoice.h"

#include <fmt/format.h>

#include "game/ads/SettingsFiles.h"

namespace bladebolt {
namespace {

bool TakeAnswer(const std::string& answer, const std::string& cacheFile, SettingsChoice& c) {
    if (answer.empty()) return false;
    if (std::string why = ReadSettingsDocument(answer, c.members); !why.empty()) {
        // An error page or a cut-off answer must not replace a good cache.
        c.warnings.push_back("Ad network settings from the server are not used: " + why);
        return false;
    }
    if (!WriteTextFileAtomically(cacheFile, answer))
        c.warnings.push_back("Ad network settings could not be cached in " + cacheFile);
    c.text = answer;
    return true;
}

bool TakeCache(const std::string& cacheFile, SettingsChoice& c) {
    std::string text;
    if (!ReadTextFile(cacheFile, text)) return false;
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
    c.found = TakeAnswer(answer, cacheFile, c) || TakeCache(cacheFile, c);
    if (!c.found) c.members.clear();
    return c;
}

}  // namespace bladebolt
