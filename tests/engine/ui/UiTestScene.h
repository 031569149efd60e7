/*
 * Builds a live scene for UI tests, which place rectangles in it, script a pointer and advance
 * frames by hand. Constructing it makes its runtime current, sets the screen size and creates the
 * canvas that a null parent falls back to. Tests add elements, step once, then read the draw list
 * or raycast.
 */
#pragma once
// A runtime with one screen canvas at the reference resolution, and helpers to add elements.
#include <gtest/gtest.h>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTypes.h"

namespace engine::test {

inline void RegisterUiTypesOnce() {
    // The comma expression registers the types and yields true, so the static's one-time
    // initialisation limits this to once per process.
    static const bool done = (RegisterUiTypes(TypeRegistry::Instance()), true);
    (void)done;
}

struct Placement {
    // Anchors are fractions of the parent and offsets are distances from them, so the defaults
    // give a 100x100 box covering 590 to 690 by 310 to 410 on a 1280x720 screen.
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vector2 offsetMin{-50, -50}, offsetMax{50, 50};
    Vector2 pivot{0.5f, 0.5f};
};

struct UiScene {
    Runtime rt;
    // Declared after rt because its initialiser uses rt.
    UISystem& ui = rt.GetOrAddSystem<UISystem>();
    GameObject* canvas = nullptr;

    explicit UiScene(Vector2 screen = {1280, 720}) {
        rt.MakeCurrent();  // input and screen queries reach the running scene
        ui.SetScreenSize(screen);
        canvas = rt.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }

    GameObject* Add(const char* name, GameObject* parent, const Placement& p = {}) {
        GameObject* go = rt.CreateObject(name);
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        auto* rect = go->AddComponent<RectTransform>();
        rect->anchorMin = p.anchorMin;
        rect->anchorMax = p.anchorMax;
        rect->offsetMin = p.offsetMin;
        rect->offsetMax = p.offsetMax;
        rect->pivot = p.pivot;
        return go;
    }
    Image* AddImage(const char* name, GameObject* parent, const Placement& p = {}) {
        return Add(name, parent, p)->AddComponent<Image>();
    }
    // A fixed frame length lets tests state durations as frame counts, six to 0.1 s.
    void Step() { rt.Step(1.0f / 60.0f); }
    // The pointer of a script, pressed or released at `px` and processed by one frame.
    void Pointer(Vector2 px, bool down, int id = 100) {
        // Press and release must share an id to count as one pointer.
        ui.SetScriptedPointer(id, px, down);
        Step();
    }
};

inline ::testing::AssertionResult RectNear(const Rect& a, const Rect& b, float eps = 1e-3f) {
    if (std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps &&
        std::abs(a.width - b.width) < eps && std::abs(a.height - b.height) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") vs (" << b.x
           << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

}  // namespace engine::test
