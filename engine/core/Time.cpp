/*
 * Frame timing behind static calls: the accessors for TimeState values look up the current runtime
 * on each call, so they follow a change of runtime, while the frame-rate target lives in its own
 * static and outlasts one.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
TimeState& State() {
    static TimeState idle;  // read before any runtime exists: all zero
    Runtime* rt = Runtime::Current();
    return rt ? rt->time() : idle;
}
int& TargetFps() {
    static int fps = -1;  // the application's one frame-rate setting
    return fps;
}
}  // namespace

float Time::deltaTime() {
    return State().deltaTime;
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
float Time::timeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float s) {
    // Negative scales are stored as 0. With no current runtime the write lands in the shared idle
    // state.
    State().timeScale = s < 0 ? 0 : s;
}
float Time::time() {
    return static_cast<float>(State().time);
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
double Time::timeAsDouble() {
    return State().time;
}
int Time::frameCount() {
    return State().frameCount;
}
int Time::targetFrameRate() {
    return TargetFps();
}
void Time::SetTargetFrameRate(int fps) {
    TargetFps() = fps;
}

}  // namespace engine
