#include "engine/ui/UiAutomation.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointers.h"

namespace engine {

namespace {

// Whether the object's names, read upwards from it, end the way `path` does ("Menu/Play" matches
// "Canvas/Menu/Play"). A path starting with '/' must match from a root.
bool PathEndsAt(const GameObject& obj, std::string_view path) {
    const bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    const Transform* t = obj.transform();
    while (!path.empty()) {
        const size_t slash = path.rfind('/');
        const std::string_view last =
            slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->gameObject()->name() != last) return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
        t = t->parent();
    }
    return !rooted || t == nullptr;
}

// Scripts name controls by the end of their scene path, so a screen's controls can be found
// without naming the canvas above them. An active match wins over a hidden one (so "hidden"
// is reported only when nothing by that path is shown).
GameObject* FindByPath(std::string_view path) {
    Runtime* rt = Runtime::Current();
    if (!rt || path.empty() || path == "/") return nullptr;
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    GameObject* hidden = nullptr;
    for (GameObject* o : rt->objects().all()) {
        if (!o->isLive() || o->name() != name || !PathEndsAt(*o, path)) continue;
        if (o->activeInHierarchy()) return o;
        if (!hidden) hidden = o;
    }
    return hidden;
}

}  // namespace

bool UiAutomation::ControlAt(const std::string& path, Vector2& centreOut, std::string& error) {
    GameObject* obj = FindByPath(path);
    if (!obj) {
        error = "not found: " + path;
        return false;
    }
    if (!obj->activeInHierarchy()) {
        error = "hidden: " + path + " is inactive";
        return false;
    }
    ui_.LayoutNow();
    const RectTransform* rt = obj->GetComponent<RectTransform>();
    if (!rt || !rt->laidOut() || !rt->canvas()->isActiveAndEnabled() ||
        rt->canvas()->isWorldSpace()) {
        error = "hidden: " + path + " is not on a screen canvas";
        return false;
    }
    if (rt->groupAlpha() <= 0) {
        error = "hidden: " + path + " is transparent";
        return false;
    }
    const Vector2 centre = rt->LocalToScreen(rt->rect().center());
    if (rt->rect().width <= 0 || rt->rect().height <= 0 || centre.x < 0 || centre.y < 0 ||
        centre.x >= ui_.screenSize().x || centre.y >= ui_.screenSize().y) {
        error = "hidden: " + path + " is off screen";
        return false;
    }
    Selectable* control = obj->GetComponent<Button>();
    if (!control) control = obj->GetComponent<Toggle>();
    if (!control || !control->IsInteractable()) {
        error = "not clickable: " + path +
                (control ? " is not interactable" : " has no Button or Toggle");
        return false;
    }
    if (ui_.HandlerAt(centre) != control) {
        const Graphic* front = ui_.Raycast(centre);
        error = front ? "covered: " + path + " is behind " + front->objectName()
                      : "not clickable: " + path + " has no raycast target at its centre";
        return false;
    }
    centreOut = centre;
    return true;
}

bool UiAutomation::ClickPath(const std::string& path, std::string& error) {
    Vector2 centre;
    if (!ControlAt(path, centre, error)) return false;
    pointers_.Click(kClickPointer, centre);
    return true;
}

}  // namespace engine
