#pragma once
// Writes the last drawn frame as a PNG, at once: an automation script takes its pictures between
// frames, so waiting for the next one would move the game on.
#include <string>

namespace engine {
class RenderSystem;
}

namespace bladebolt {

bool WriteScreenshot(engine::RenderSystem& render, const std::string& file, std::string& error);

}  // namespace bladebolt
