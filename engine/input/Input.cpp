/*
 * Forwards static input queries from game code to the current InputSystem. Each call passes
 * through one helper that looks the system up afresh and gives a neutral answer when there is none
 * or when it reports itself captured. No input state is kept here.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// The type of `none` fixes the return type, which is why callers write 0.0f for axes and 0 for
// counts. The query runs at once, before Ask returns, so its by-reference captures stay valid.
template <class R, class F>
R Ask(R none, F&& query) {
    InputSystem* s = InputSystem::Current();
    // Capture hides input from callers of this class only; code that holds the InputSystem is not
    // stopped by this check.
    return s && !s->captured() ? query(*s) : none;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return Ask(false, [&](InputSystem& s) { return s.GetKey(key); });
}
bool Input::GetKeyDown(KeyCode key) {
    return Ask(false, [&](InputSystem& s) { return s.GetKeyDown(key); });
}
bool Input::GetKeyUp(KeyCode key) {
    return Ask(false, [&](InputSystem& s) { return s.GetKeyUp(key); });
}
bool Input::GetMouseButton(int button) {
    return Ask(false, [&](InputSystem& s) { return s.GetMouseButton(button); });
}
bool Input::GetMouseButtonDown(int button) {
    return Ask(false, [&](InputSystem& s) { return s.GetMouseButtonDown(button); });
}
bool Input::GetMouseButtonUp(int button) {
    return Ask(false, [&](InputSystem& s) { return s.GetMouseButtonUp(button); });
}
Vector3 Input::mousePosition() {
    return Ask(Vector3{}, [](InputSystem& s) {
        const Vector2 p = s.mousePosition();
        return Vector3{p.x, p.y, 0};
    });
}
float Input::GetAxis(std::string_view name) {
    return Ask(0.0f, [&](InputSystem& s) { return s.GetAxis(name); });
}
float Input::GetAxisRaw(std::string_view name) {
    return Ask(0.0f, [&](InputSystem& s) { return s.GetAxisRaw(name); });
}
bool Input::GetButton(std::string_view name) {
    return Ask(false, [&](InputSystem& s) { return s.GetButton(name); });
}
bool Input::GetButtonDown(std::string_view name) {
    return Ask(false, [&](InputSystem& s) { return s.GetButtonDown(name); });
}
bool Input::GetButtonUp(std::string_view name) {
    return Ask(false, [&](InputSystem& s) { return s.GetButtonUp(name); });
}
int Input::touchCount() {
    return Ask(0, [](InputSystem& s) { return s.touchCount(); });
}
Touch Input::GetTouch(int index) {
    // Without a usable system the caller gets a default-built Touch, so check touchCount first.
    return Ask(Touch{}, [&](InputSystem& s) { return s.GetTouch(index); });
}
bool Input::anyKey() {
    return Ask(false, [](InputSystem& s) { return s.anyKey(); });
}
bool Input::anyKeyDown() {
    return Ask(false, [](InputSystem& s) { return s.anyKeyDown(); });
}

}  // namespace engine
