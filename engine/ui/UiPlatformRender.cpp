/*
 * Takes the window size from Screen and passes the draw list to the current runtime's
 * RenderSystem, looked up on each call because either may be absent.
 */
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiPlatform.h"

namespace engine {

Vector2 PlatformScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void HandDrawListToRenderer(const UiDrawList* list) {
    if (Runtime* rt = Runtime::Current())
        if (RenderSystem* rs = rt->GetSystem<RenderSystem>()) rs->SetUiDrawList(list);
}

bool PlatformWantsDrawList() {
    Runtime* rt = Runtime::Current();
    RenderSystem* rs = rt ? rt->GetSystem<RenderSystem>() : nullptr;
    // Without a render system the list counts as wanted.
    return !rs || rs->drawListsWanted();
}

}  // namespace engine
