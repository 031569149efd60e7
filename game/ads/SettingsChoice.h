#pragma once
// Which settings document a start uses: a new answer from the server (cached when it is a
// document), else the cached copy from an earlier run, else the copy shipped with the game.
// Choosing touches only files and the texts it is given, never the runtime or the log, so it may
// run on a worker thread while the frames go on; its warnings wait for the main thread's log.
#include <string>
#include <vector>

#include "game/ads/SettingsDocument.h"

namespace bladebolt {

struct SettingsChoice {
    bool found = false;  // false: neither the answer nor the cache will do; use the shipped copy
    std::string text;    // the chosen document's text
    SettingsMembers members;
    std::vector<std::string> warnings;
};

// `answer` is empty when the server gave none.
SettingsChoice ChooseSettings(const std::string& answer, const std::string& cacheFile);

}  // namespace bladebolt
