#include "engine/core/ObjectStore.h"

namespace engine {

ObjectStore::~ObjectStore() {
    Clear();
}

GameObject* ObjectStore::Add(std::unique_ptr<GameObject> obj) {
    // Appending keeps creation order with or without gaps; closing them up here only keeps a
    // store nobody reads from filling up with them.
    objects_.CloseGapsIfSparse();
    GameObject* raw = obj.release();
    raw->store_ = this;
    objects_.Add(raw);
    NoteStructureChange();
    return raw;
}

void ObjectStore::Remove(GameObject* obj) {
    if (!objects_.Remove(obj)) return;
    NoteStructureChange();
    std::unique_ptr<GameObject> doomed(obj);
    doomed->store_ = nullptr;
}

void ObjectStore::Clear() {
    // Children before parents keeps the transform unlinking cheap and safe.
    while (!objects_.empty()) {
        std::unique_ptr<GameObject> doomed(objects_.PopBack());
        doomed->store_ = nullptr;
    }
    objects_.Clear();
    NoteStructureChange();
}

}  // namespace engine
