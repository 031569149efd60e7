// Frames of held keys, mouse movement, touches and named queries must not touch the heap.
#include "engine/input/Input.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/CountingAllocator.h"

namespace engine::testing {
namespace {

TEST_F(InputTest, SteadyFramesOfInputAllocateNothing) {
    input_.SetScreenSize(800, 600);
    input_.SetMouseDrivesTouch(true);
    input_.SetScriptAxis("R-Analog X", 0.5f);
    // Warm-up frames come before the count is taken, so allocations made on first use are not
    // charged to the steady state.
    Frames(2);
    const long before = engine::test::AllocationCount();
    float sink = 0;
    for (int i = 0; i < 120; ++i) {
        // Flips every ten frames: down for i 0 to 9, up for 10 to 19. The 120 frames therefore
        // cover press and release edges as well as steady holds, with D and Space in opposite
        // states.
        const bool down = (i / 10) % 2 == 0;
        input_.SetScriptKey(KeyCode::D, down);
        input_.HandleEvent(Key(SDL_SCANCODE_SPACE, !down));
        input_.HandleEvent(MouseButton(SDL_BUTTON_LEFT, down, i, i));
        input_.HandleEvent(MouseMotion(i, i, 1, 1));
        input_.SetScriptTouch(3, {float(i), 0}, down);
        Frames(1);
        for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "R-Analog X"})
            sink += Input::GetAxis(axis) + Input::GetAxisRaw(axis);
        sink += Input::GetButtonDown("Jump") + Input::GetMouseButton(0) + Input::touchCount();
    }
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    // A nonzero sum shows that the queries returned real input.
    EXPECT_NE(sink, 0);
}

}  // namespace
}  // namespace engine::testing
