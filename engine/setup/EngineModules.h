#pragma once
// Every engine module wired in one place: their content types, the content's settings files and
// their systems in frame order. A program, a test and a benchmark set the engine up through these
// alike, so the same content loads the same way in each.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class DesktopWindow;
class GamePlugin;
class Runtime;
struct InputMap;

// Whether the content folder holds an entry of that name at all. A link that leads nowhere or
// round in a loop is there, and broken: its reader reports it rather than taking it as absent.
bool ContentEntryPresent(const std::filesystem::path& file);

// The input map a run of this content plays with (empty when the folder has no input.json).
// Empty, or the fault naming the file.
std::string LoadContentInputMap(const std::filesystem::path& contentDir, InputMap& out);

// Every module's component and asset types, the layer names content may use and the game's types
// (registered once per process); then the content folder's settings, read on every call:
// application.json (the program's identity), layers.json (the layer names and which layers
// meet) and a check of input.json and services.json. A file the folder lacks leaves the engine's
// own in place.
// Empty, or the first fault naming its file.
std::string RegisterModules(const std::filesystem::path& contentDir, GamePlugin& game);

// Input first, then collision, animation, audio, interface, rendering, web requests and the
// ad-mediation service (content/services.json). Empty, or the fault in the input map or the
// services file. The audio system plays through `audio` when given (a capture's loopback
// device), else through the device the backend chooses.
std::string AddModuleSystems(Runtime& rt, const std::filesystem::path& contentDir, int screenWidth,
                             int screenHeight, std::unique_ptr<AudioDevice> audio = nullptr);

// Both of the above, for a run with nothing to do between them (tests, benchmarks).
std::string InstallModules(Runtime& rt, const std::filesystem::path& contentDir, GamePlugin& game,
                           int screenWidth = 1280, int screenHeight = 720);

// Joins the window to the runtime: its events feed the input devices, its size the input and the
// interface, its renderer the render system.
void ConnectWindow(Runtime& rt, DesktopWindow& window);

}  // namespace engine
