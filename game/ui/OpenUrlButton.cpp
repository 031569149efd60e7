/*
 * Hands the Android entry to the engine when pressed; with an empty entry the press does nothing.
 */
#include "game/ui/OpenUrlButton.h"

#include "engine/core/Application.h"

namespace bladebolt {

void OpenUrlButton::OnOpenUrlPressed() {
    if (!perPlatformUrls.androidKey.empty())
        engine::Application::OpenURL(perPlatformUrls.androidKey);
}

}  // namespace bladebolt
