#pragma once
// What the interface needs from the platform: the window size and a renderer to hand the draw
// list to. Without the render module the window is 1280x720 and nothing is drawn, but the draw
// list is still built (for whoever reads it).
#include "engine/math/Vector2.h"
#include "engine/render/UiDrawList.h"

namespace engine {

Vector2 PlatformScreenSize();
void HandDrawListToRenderer(const UiDrawList* list);
// False when a render system says that nobody needs pictures (a headless run).
bool PlatformWantsDrawList();

}  // namespace engine
