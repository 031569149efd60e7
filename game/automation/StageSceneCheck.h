#pragma once
// The content check of the game itself: every scene the game manager names must exist, and
// every song the screens and stages name by text must load.

namespace bladebolt {

// Throws engine::ContentError naming the first-scene file and the entry of a missing scene or
// song, or the song's own file when it cannot be decoded.
void CheckStageScenes();

}  // namespace bladebolt
