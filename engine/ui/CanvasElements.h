#pragma once
// The elements under one canvas, in the order the layout visits them (parents before children,
// earlier siblings first), with the components the layout reads. A frame walks this flat list
// instead of asking every object for its components; it is rebuilt only when the scene's
// structure changes (see ObjectStore::structureVersion). What may change from frame to frame
// (activity, enabled flags, values) is read through the pointers as the layout goes.
//
// A copy starts empty: the pointers belong to the original's objects.
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;

class CanvasElements {
  public:
    struct Element {
        GameObject* object;
        RectTransform* rect;  // null until the object has one
        const CanvasGroup* group;
        const Canvas* canvas;  // set when the object could root a canvas of its own
        uint32_t parent;       // index of the parent's element (the root's is its own)
        uint32_t end;          // one past the last element of the subtree
    };

    CanvasElements() = default;
    CanvasElements(const CanvasElements&) {}
    CanvasElements& operator=(const CanvasElements&) {
        Forget();
        return *this;
    }

    // The elements under `root` (the root first), brought up to date.
    std::vector<Element>& Refresh(GameObject& root);
    void Forget();

  private:
    void Collect(GameObject& obj, uint32_t parent);

    std::vector<Element> elements_;
    uint64_t version_ = 0;  // the structure version the list was built at (0: never)
};

}  // namespace engine
