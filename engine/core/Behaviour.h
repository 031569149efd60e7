#pragma once
// A component with per-frame hooks, resumable routines and delayed calls.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GapList.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
  public:
    Behaviour() { isBehaviour_ = true; }
    Behaviour(const Behaviour& o) : Component(o) { isBehaviour_ = true; }
    ~Behaviour() override;

    virtual void Start() {}
    // The runtime calls these only for types that override them (see Component::hooks).
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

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

    std::vector<RoutineTask*> routines_;
    bool started_ = false;
    // Places in the runtime's hook lists.
    ListSlot fixedSlot_;
    ListSlot updateSlot_;
    ListSlot lateSlot_;
};

}  // namespace engine
