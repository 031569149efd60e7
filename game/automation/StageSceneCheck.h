#pragma once
// The content check of the game itself: every scene the game manager names must exist.

namespace bladebolt {

// Throws engine::ContentError naming the first-scene file and the entry of a missing scene.
void CheckStageScenes();

}  // namespace bladebolt
