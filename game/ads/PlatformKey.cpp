/*
 * Picks the string for the running platform; Linux, WebGL and a platform the switch does not name
 * get standAloneKey. The result refers into this object, so it must not outlive it.
 */
#include "game/ads/PlatformKey.h"

#include "engine/core/Application.h"

namespace bladebolt {

const std::string& PlatformKey::GetCurrentPlatformKey() const {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            return androidKey;
        case engine::RuntimePlatform::IPhonePlayer:
            return iOSKey;
        case engine::RuntimePlatform::Editor:
            return editorKey;
        case engine::RuntimePlatform::LinuxPlayer:
        case engine::RuntimePlatform::WebGLPlayer:
            return standAloneKey;
    }
    return standAloneKey;
}

}  // namespace bladebolt
