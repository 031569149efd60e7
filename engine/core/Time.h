#pragma once
// Frame time. Read through the static accessors; the running Runtime owns the values.

namespace engine {

struct TimeState {
    double time = 0;          // game time: sums deltaTime
    double unscaledTime = 0;  // sums unscaledDeltaTime
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static int frameCount();
    // Frames per second the desktop loop paces to (-1: as fast as vsync allows).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
