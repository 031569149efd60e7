#pragma once
// Small helpers for building collision scenes in tests.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::testing {

// Records trigger calls as "enter:Other", "stay:Other", "exit:Other".
class TriggerLog : public Component {
    BB_COMPONENT(TriggerLog)
  public:
    TriggerLog() = default;
    TriggerLog(const TriggerLog& o) : Component(o) {}
    void OnTriggerEnter(Collider* c) override { lines.push_back("enter:" + c->objectName()); }
    void OnTriggerStay(Collider* c) override { lines.push_back("stay:" + c->objectName()); }
    void OnTriggerExit(Collider* c) override { lines.push_back("exit:" + c->objectName()); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    std::vector<std::string> lines;
};

enum class Body { None, Kinematic, Dynamic };

// Fields are filled before the object goes live, as content does.
inline GameObject* MakeBox(Runtime& rt, const std::string& name, const Vector3& pos,
                           const Vector3& size = {1, 1, 1}, Body body = Body::None,
                           bool trigger = false, int layer = 0) {
    GameObject* go = rt.CreateStagedObject(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    if (body != Body::None) go->AddComponent<Rigidbody>()->isKinematic = body == Body::Kinematic;
    rt.MakeLive({go});
    return go;
}

// One frame of exactly one fixed step.
inline void StepFixed(Runtime& rt, int steps = 1) {
    for (int i = 0; i < steps; ++i) rt.Step(0.02f);
}

}  // namespace engine::testing
