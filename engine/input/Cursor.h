#pragma once
// Whether the mouse cursor shows over the window. The desktop platform applies changes with
// SDL_ShowCursor; headless runs only keep the flag.
namespace engine {

class Cursor {
  public:
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
