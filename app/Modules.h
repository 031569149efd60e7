#pragma once
// The engine modules this build has, wired in one place: their content types, their settings
// files and their systems in frame order.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {
class DesktopWindow;
class Runtime;
class TypeRegistry;
}  // namespace engine

namespace bladebolt {

// Every module's component and asset types, for content; also how layer names resolve.
void RegisterModuleTypes(engine::TypeRegistry& r);

// Reads content/layers.json and checks content/input.json. Empty, or the first fault naming its
// file.
std::string LoadModuleSettings(const std::filesystem::path& contentDir);

// Input first, then collision, animation, audio, interface, rendering, web requests and the
// ad-mediation service (content/services.json). Empty, or the fault in the input map or the
// services file. The audio system plays through `audio` when given (a capture's loopback
// device), else through the device the backend chooses.
std::string AddModuleSystems(engine::Runtime& rt, const std::filesystem::path& contentDir,
                             int screenWidth, int screenHeight,
                             std::unique_ptr<engine::AudioDevice> audio = nullptr);

// Joins the window to the runtime: its events feed the input devices, its size the input and the
// interface, its renderer the render system.
void ConnectWindow(engine::Runtime& rt, engine::DesktopWindow& window);

}  // namespace bladebolt
