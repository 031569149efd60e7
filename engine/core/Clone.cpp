/*
 * Copies a hierarchy in passes, since a reference can only be redirected once its target's copy
 * exists. The first pass creates objects and components and records each original with its copy in
 * the map; later ones link the transforms, remap component references, attach the root and work
 * out activity. The source and clone lists share one pre-order, so equal indices mean the same
 * node and a parent comes before its children.
 */
#include "engine/core/Clone.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/RegistryHooks.h"

namespace engine {

void (*gRemapClonedReferences)(Component& clone, const CloneMap& map) = nullptr;

namespace {
void CollectPreOrder(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* c : root->transform()->children()) CollectPreOrder(c->gameObject(), out);
}
}  // namespace

GameObject* CloneHierarchyInto(ObjectStore& store, const GameObject& original, Transform* parent) {
    std::vector<GameObject*> sources;
    CollectPreOrder(const_cast<GameObject*>(&original), sources);
    CloneMap map;
    std::vector<GameObject*> clones;
    clones.reserve(sources.size());
    for (GameObject* src : sources) {
        GameObject* copy = store.Add(std::make_unique<GameObject>(src->name()));
        copy->tag_ = src->tag_;
        copy->layer_ = src->layer_;
        copy->activeSelf_ = src->activeSelf_;
        copy->activeInHierarchy_ = false;
        Transform* t = copy->transform();
        const Transform* st = src->transform();
        t->localPosition_ = st->localPosition_;
        t->localRotation_ = st->localRotation_;
        t->localScale_ = st->localScale_;
        map.Add(src, copy);
        map.Add(st, t);
        // Index 0 is skipped: the new object already has its transform, filled in above.
        for (size_t i = 1; i < src->components_.size(); ++i) {
            std::unique_ptr<Component> c = src->components_[i]->CloneComponent();
            map.Add(src->components_[i].get(), c.get());
            c->gameObject_ = copy;
            copy->components_.push_back(std::move(c));
        }
        clones.push_back(copy);
    }
    // Map searches by bisection, so the pairs must be sorted after the last Add and before the
    // first lookup.
    map.Seal();
    // Link the copies like the originals, then place the root under `parent`.
    for (size_t i = 1; i < sources.size(); ++i) {
        // The root is left out because its parent is not in the map.
        Transform* srcParent = sources[i]->transform()->parent();
        Transform* p = map.Map(srcParent);
        Transform* t = clones[i]->transform();
        t->parent_ = p;
        p->children_.push_back(t);
    }
    if (gRemapClonedReferences)
        for (GameObject* c : clones)
            for (size_t i = 1; i < c->components_.size(); ++i)
                gRemapClonedReferences(*c->components_[i], map);
    GameObject* root = clones.front();
    root->transform()->SetParent(parent, false);
    // Compute activity bottom-up from the root now that the links exist.
    for (GameObject* c : clones) {
        // The parent's flag is already final here, so an inactive root makes an active child
        // inactive too.
        Transform* p = c->transform()->parent();
        c->activeInHierarchy_ = c->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    }
    return root;
}

}  // namespace engine
