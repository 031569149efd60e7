#pragma once
// Engine services (collision, audio, input, rendering, ...) plug into the frame as systems.

namespace engine {

class RuntimeSystem {
  public:
    virtual ~RuntimeSystem() = default;
    virtual void BeginFrame() {}             // poll devices into the input state
    virtual void FixedStep(float /*dt*/) {}  // after FixedUpdate: collision and triggers
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}  // animation, audio, layout
    virtual void Render() {}
    virtual void EndFrame() {}  // after destructions and scene loads
    // A scene is about to be built: the last one's objects are gone, the survivors stay.
    virtual void OnSceneSwitch() {}
    virtual void OnApplicationPause(bool) {}
};

}  // namespace engine
