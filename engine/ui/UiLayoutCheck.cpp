/*
 * Brings the layout up to date, then gathers the controls and texts of the running scene and
 * projects their rectangles to bounding boxes in window pixels. Each box is first judged alone,
 * against the window or the text's own rectangle, and those that qualify are kept for a second
 * pass that compares them in pairs. Messages for controls come before those for texts.
 */
#include "engine/ui/UiLayoutCheck.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// A control that passed the window and hit tests, kept with its pixel box so the pair comparison
// need not project it again.
struct Reachable {
    const Selectable* control;
    Rect pixels;
};

std::string PathOf(const GameObject& obj) {
    std::string path = obj.name();
    // Walks up to the root, putting each parent's name in front: "Play", "Menu/Play",
    // "Canvas/Menu/Play".
    for (const Transform* t = obj.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// The bounding box of the element's corners in window pixels.
Rect PixelRect(const RectTransform& rt, const Rect& local) {
    // All four corners are mapped because an element may be turned: a 100x100 square at 45 degrees
    // needs a box about 141 wide.
    const Vector2 corners[4] = {
        rt.LocalToScreen(local.min()), rt.LocalToScreen({local.xMin(), local.yMax()}),
        rt.LocalToScreen(local.max()), rt.LocalToScreen({local.xMax(), local.yMin()})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool OnScreenCanvas(const RectTransform* rt) {
    // The order matters: the pointer may be null, and the canvas is asked for only once the
    // element is known to be laid out.
    return rt && rt->laidOut() && rt->canvas()->isActiveAndEnabled() &&
           !rt->canvas()->isWorldSpace() && rt->groupAlpha() > 0;
}

void CheckControls(UISystem& ui, const LayoutCheckOptions& o, std::vector<std::string>& out) {
    std::vector<Selectable*> all;
    Runtime::Current()->FindObjectsOfType(all);
    std::vector<Reachable> reachable;
    const Vector2 screen = ui.screenSize();
    // In a window 1080 pixels high the default fraction gives 96 pixels.
    const float minSide = o.minTargetFraction * screen.y;
    for (const Selectable* s : all) {
        const RectTransform* rt = s->gameObject()->GetComponent<RectTransform>();
        if (!s->isActiveAndEnabled() || !OnScreenCanvas(rt)) continue;
        const Rect px = PixelRect(*rt, rt->rect());
        const std::string name = PathOf(*s->gameObject());
        // Half a pixel of tolerance absorbs rounding: an edge at -0.4 passes, one at -0.6 is
        // reported.
        if (px.xMin() < -0.5f || px.yMin() < -0.5f || px.xMax() > screen.x + 0.5f ||
            px.yMax() > screen.y + 0.5f) {
            out.push_back(name + " lies outside the window");
            // A control outside the window gets this one message and takes no part in the size and
            // overlap tests.
            continue;
        }
        if (ui.HandlerAt(px.center()) != s) continue;  // covered: not reachable now
        // With a minimum of 96, a side of 95.6 passes and 95.4 is reported. A control that is too
        // small is still compared for overlap.
        if (std::min(px.width, px.height) + 0.5f < minSide)
            out.push_back(name + " is smaller than a fingertip");
        reachable.push_back({s, px});
    }
    // Starting j after i visits each pair once and never compares a control with itself.
    for (size_t i = 0; i < reachable.size(); ++i)
        for (size_t j = i + 1; j < reachable.size(); ++j)
            if (reachable[i].pixels.Overlaps(reachable[j].pixels))
                out.push_back(PathOf(*reachable[i].control->gameObject()) + " overlaps " +
                              PathOf(*reachable[j].control->gameObject()));
}

// `ink` is the box of the text's measured bounds, which can differ from the element's rectangle.
struct ShownText {
    const Text* text;
    Rect ink;
};

// Texts that belong together on screen: siblings, or parts of the same control (a caption and
// the value beside it). Texts of different panels may lie over each other when one panel covers
// the other, so those are not compared.
bool SameGroup(const Text& a, const Text& b) {
    const Transform* pa = a.transform()->parent();
    const Transform* pb = b.transform()->parent();
    // Two texts without a parent are not siblings, hence the null test; the same goes for two
    // texts outside any control below.
    if (pa && pa == pb) return true;
    const Selectable* ca = a.gameObject()->GetComponentInParent<Selectable>();
    return ca && ca == b.gameObject()->GetComponentInParent<Selectable>();
}

void CheckTexts(const LayoutCheckOptions& o, std::vector<std::string>& out) {
    std::vector<Text*> texts;
    Runtime::Current()->FindObjectsOfType(texts);
    std::vector<ShownText> shown;
    for (const Text* t : texts) {
        const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
        // Texts with no measured width are skipped, as they have no ink to compare.
        if (!t->isActiveAndEnabled() || !t->shownByOwner() || t->text.empty() ||
            !OnScreenCanvas(rt) || t->textBounds().width <= 0)
            continue;
        const Rect box = PixelRect(*rt, rt->rect());
        const Rect ink = PixelRect(*rt, t->textBounds());
        // With a slack of 2 and a box ending at 300, ink up to 302 passes and ink to 303 is
        // reported.
        if (ink.xMin() < box.xMin() - o.textSlack || ink.xMax() > box.xMax() + o.textSlack ||
            ink.yMin() < box.yMin() - o.textSlack || ink.yMax() > box.yMax() + o.textSlack)
            out.push_back(PathOf(*t->gameObject()) + ": \"" + t->text + "\" does not fit");
        // A text that does not fit is kept too, so running into a neighbour is reported
        // separately.
        shown.push_back({t, ink});
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (SameGroup(*shown[i].text, *shown[j].text) && shown[i].ink.Overlaps(shown[j].ink))
                out.push_back(PathOf(*shown[i].text->gameObject()) + ": \"" + shown[i].text->text +
                              "\" runs into \"" + shown[j].text->text + "\"");
}

}  // namespace

std::vector<std::string> CheckLayout(UISystem& ui, const LayoutCheckOptions& options) {
    // Both checks read rects and matrices that the layout pass writes, so it has to run first.
    ui.LayoutNow();
    std::vector<std::string> problems;
    CheckControls(ui, options, problems);
    CheckTexts(options, problems);
    return problems;
}

}  // namespace engine
