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

// An object being deleted still points at its store, so its components' teardown reaches the
// runtime that ran them (the routines of a behaviour live there).
void ObjectStore::Remove(GameObject* obj) {
    if (!objects_.Remove(obj)) return;
    NoteStructureChange();
    delete obj;
}

void ObjectStore::Clear() {
    // Children before parents keeps the transform unlinking cheap and safe.
    while (!objects_.empty()) delete objects_.PopBack();
    objects_.Clear();
    NoteStructureChange();
}

}  // namespace engine
