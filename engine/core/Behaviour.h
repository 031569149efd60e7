#pragma once
// A component with per-frame hooks, resumable routines and delayed calls.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
  public:
    Behaviour() { isBehaviour_ = true; }
    Behaviour(const Behaviour& o) : Component(o) { isBehaviour_ = true; }
    ~Behaviour() override;

    virtual void Start() {}
    // The empty defaults tell the runtime this behaviour has no such handler, so it stops
    // calling it (a frame costs only what behaviours actually do).
    virtual void Update() { missingHooks_ |= kUpdateHook; }
    virtual void FixedUpdate() { missingHooks_ |= kFixedHook; }
    virtual void LateUpdate() { missingHooks_ |= kLateHook; }

    // Starts `routine` under `name`; it runs at once up to its first wait.
    void StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    // Calls `fn` after `delay` seconds of game time (then every `repeatRate` seconds if > 0).
    void Invoke(std::string name, float delay, std::function<void()> fn, float repeatRate = 0);
    // Calls the operation registered under `name` for this component's type.
    void Invoke(std::string name, float delay);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

  private:
    friend class Runtime;
    friend struct RoutineTask;
    friend class RoutineScheduler;

    static constexpr unsigned kFixedHook = 1, kUpdateHook = 2, kLateHook = 4;
    struct HookSlot {
        bool listed = false;
        size_t index = 0;
    };

    std::vector<RoutineTask*> routines_;
    bool started_ = false;
    unsigned missingHooks_ = 0;
    HookSlot hooks_[3];  // fixed, update, late
};

}  // namespace engine
