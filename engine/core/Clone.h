#pragma once
// Deep copy of an object hierarchy into a store: fields are copied, references into the
// copied hierarchy are pointed at the copies, and nothing of the lifecycle runs.
namespace engine {

class GameObject;
class ObjectStore;
class Transform;

GameObject* CloneHierarchyInto(ObjectStore& store, const GameObject& original, Transform* parent);

}  // namespace engine
