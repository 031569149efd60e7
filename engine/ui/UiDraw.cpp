// Turning the laid out canvases into the frame's draw list.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiPlatform.h"

namespace engine {

namespace {

// Parents draw before their children, earlier siblings before later ones.
void DrawSubtree(const GameObject& obj, UiMeshBuilder& mesh) {
    if (!obj.activeInHierarchy()) return;
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    // Groups only ever lower alpha, so nothing below a transparent one shows.
    if (!rt || !rt->laidOut() || rt->groupAlpha() <= 0) return;
    for (const auto& c : obj.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled() || !g->shownByOwner()) continue;
        mesh.BeginElement(rt->canvasMatrix(), rt->groupAlpha());
        g->Populate(mesh);
    }
    for (Transform* t : obj.transform()->children()) {
        const GameObject& child = *t->gameObject();
        if (!UiLayout::RootsCanvas(child)) DrawSubtree(child, mesh);
    }
}

}  // namespace

void UISystem::BuildDrawList() {
    drawList_.Clear();
    UiMeshBuilder mesh(drawList_, shapes_, fonts_);
    for (Canvas* c : sorted_) {
        if (!c->isActiveAndEnabled()) continue;
        UiCanvasInfo info;
        info.worldSpace = c->isWorldSpace();
        info.localToWorld =
            info.worldSpace ? c->transform()->localToWorldMatrix() : Matrix4x4::identity();
        info.sortOrder = c->sortOrder;
        mesh.BeginCanvas(static_cast<int>(drawList_.canvases.size()), c->scaleFactor());
        drawList_.canvases.push_back(info);
        DrawSubtree(*c->gameObject(), mesh);
    }
}

void UISystem::HandOver() {
    HandDrawListToRenderer(&drawList_);
}

}  // namespace engine
