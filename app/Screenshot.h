#pragma once
// Writes the last drawn frame as a PNG, at once: an automation script takes its pictures between
// frames, so waiting for the next one would move the game on.
#include <string>

namespace engine {
class RenderSystem;
}

namespace bladebolt {

// A script may name any path, but a picture replaces only an earlier picture: false (with the
// reason) when `file` exists and is not a PNG, or is no regular file.
bool MayWriteScreenshot(const std::string& file, std::string& error);
bool WriteScreenshot(engine::RenderSystem& render, const std::string& file, std::string& error);

}  // namespace bladebolt
