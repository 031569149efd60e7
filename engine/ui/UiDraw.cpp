#include "engine/ui/UiDraw.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiShapes.h"

namespace engine {

namespace {

constexpr float kFocusOutline = 4;                    // canvas units
constexpr Color kFocusColor{1.0f, 0.69f, 0.125f, 1};  // amber #FFB020

// A rounded ring around the bounds of the element's rect on its canvas, so the outline keeps
// its width however the control is scaled (the press scale included). Nine slices of the ring
// texture: its rim, stretched along the edges, is the outline's width there too.
void DrawFocusOutline(const RectTransform& rt, UiMeshBuilder& mesh) {
    const Rect r = rt.rect();
    const Affine2& m = rt.canvasMatrix();
    const Vector2 corners[4] = {m.MapPoint({r.xMin(), r.yMin()}), m.MapPoint({r.xMin(), r.yMax()}),
                                m.MapPoint({r.xMax(), r.yMax()}), m.MapPoint({r.xMax(), r.yMin()})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::fmin(lo.x, c.x), std::fmin(lo.y, c.y)};
        hi = {std::fmax(hi.x, c.x), std::fmax(hi.y, c.y)};
    }
    lo = lo - Vector2{kFocusOutline, kFocusOutline};
    hi = hi + Vector2{kFocusOutline, kFocusOutline};
    // Thinner around a control too small for the whole corner.
    const float k =
        std::fmin(kFocusOutline / UiShapes::kRingWidth, std::fmin(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    const float xs[4] = {lo.x, lo.x + k, hi.x - k, hi.x};
    const float ys[4] = {lo.y, lo.y + k, hi.y - k, hi.y};
    const float us[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    const Texture* ring = mesh.shapes().Ring();
    mesh.BeginElement(Affine2{}, rt.groupAlpha());  // fades with its screen
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;  // the hollow middle
            const Rect pos = Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
            if (pos.width <= 0 || pos.height <= 0) continue;
            mesh.Quad(pos, Rect::MinMaxRect(us[i], us[j], us[i + 1], us[j + 1]), ring, kFocusColor);
        }
}

// Parents draw before their children, earlier siblings before later ones; the focus outline
// goes over the focused control and what it holds.
void DrawSubtree(const GameObject& obj, UiMeshBuilder& mesh, const GameObject* focus) {
    if (!obj.activeInHierarchy()) return;
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    // Groups only ever lower alpha, so nothing below a transparent one shows.
    if (!rt || !rt->laidOut() || rt->groupAlpha() <= 0) return;
    for (const auto& c : obj.components()) {
        Graphic* g = AsGraphic(c.get());
        if (!g || !g->isActiveAndEnabled() || !g->shownByOwner()) continue;
        mesh.BeginElement(rt->canvasMatrix(), rt->groupAlpha());
        g->Populate(mesh);
    }
    for (Transform* t : obj.transform()->children()) {
        const GameObject& child = *t->gameObject();
        if (!UiLayout::RootsCanvas(child)) DrawSubtree(child, mesh, focus);
    }
    if (&obj == focus) DrawFocusOutline(*rt, mesh);
}

}  // namespace

void BuildUiDrawList(const std::vector<Canvas*>& canvases, const GameObject* focus,
                     UiDrawList& list, UiShapes& shapes, FontLibrary& fonts) {
    list.Clear();
    UiMeshBuilder mesh(list, shapes, fonts);
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled()) continue;
        UiCanvasInfo info;
        info.worldSpace = c->isWorldSpace();
        info.localToWorld =
            info.worldSpace ? c->transform()->localToWorldMatrix() : Matrix4x4::identity();
        info.sortOrder = c->sortOrder;
        mesh.BeginCanvas(static_cast<int>(list.canvases.size()), c->scaleFactor());
        list.canvases.push_back(info);
        DrawSubtree(*c->gameObject(), mesh, focus);
    }
}

}  // namespace engine
