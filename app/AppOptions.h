#pragma once
// What the command line asked for. The options meant for the game (stage, hero, touch,
// autoplay) reach it as its GameOptions.
#include <cstdint>
#include <optional>
#include <string>

namespace bladebolt {

struct AppOptions {
    bool headless = false;
    int frames = 0;      // 0: no limit
    double seconds = 0;  // 0: no limit
    std::optional<std::uint32_t> seed;
    std::string dataDir;     // empty: the platform's default
    std::string contentDir;  // empty: the built-in default
    std::string logFile;
    std::string scriptFile;
    // Replays: write one of this run, or play one back (refused when made by another version or
    // from other content, unless replayAnyway).
    std::string recordFile;
    std::string replayFile;
    bool replayAnyway = false;
    bool validateContent = false;
    // Frame timing: a label in a corner, a CSV of every frame, no vsync and no frame cap.
    bool showFps = false;
    std::string profileFile;
    bool uncapped = false;
    // Windowed frames step a fixed 1/60 s, so two runs show the same frames (headless always does).
    bool fixedStep = false;
    // A video of the run (--capture): the file, its size (0: the window's) and frame rate.
    std::string captureFile;
    int captureWidth = 0;
    int captureHeight = 0;
    int captureFps = 30;

    // For the game.
    int windowWidth = 0;  // 0: the window's default size
    int windowHeight = 0;
    bool fullscreen = false;
    std::string stage;
    std::string hero;  // "", "melee" or "ranged"
    bool touch = false;
    bool autoplay = false;
    // The remote settings server's base address; unset: the content's ("" asks no server).
    std::optional<std::string> settingsUrl;
};

}  // namespace bladebolt
