/*
 * Switches its own object off whenever it is enabled on a mobile platform; elsewhere it stays and
 * passes the press to the engine.
 */
#include "game/ui/QuitControl.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace bladebolt {

void QuitControl::OnEnable() {
    if (engine::Application::isMobilePlatform()) gameObject()->SetActive(false);
}

void QuitControl::Quit() {
    engine::Application::Quit();
}

}  // namespace bladebolt
