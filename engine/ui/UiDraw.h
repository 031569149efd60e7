#pragma once
// Turning the laid out canvases into the frame's draw list: canvases in drawing order, parents
// before their children, earlier siblings before later ones, and the focus outline over the
// focused control and what it holds.
#include <vector>

#include "engine/render/UiDrawList.h"

namespace engine {

class Canvas;
class FontLibrary;
class GameObject;
class UiShapes;

// `focus` is the object whose outline shows, or null.
void BuildUiDrawList(const std::vector<Canvas*>& canvases, const GameObject* focus,
                     UiDrawList& list, UiShapes& shapes, FontLibrary& fonts);

}  // namespace engine
