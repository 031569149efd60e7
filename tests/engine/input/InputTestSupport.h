/*
 * Gives input tests a fixture with an InputSystem inside its own Runtime, plus builders for SDL
 * key and mouse events. A test passes events or scripted values to input_ and then calls Frames(),
 * which steps the runtime so that they take effect.
 */
#pragma once
// A runtime with an input system reading the game's own input map.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

inline SDL_Event Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}
inline SDL_Event MouseButton(Uint8 button, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
inline SDL_Event MouseMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

class InputTest : public ::testing::Test {
  protected:
    InputTest() : input_(rt_.GetOrAddSystem<InputSystem>()) {
        EXPECT_EQ(input_.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_.Step(kFrame);
    }
    // Must stay declared before input_, which refers to a system obtained from this runtime.
    Runtime rt_;
    InputSystem& input_;
};

}  // namespace engine::testing
