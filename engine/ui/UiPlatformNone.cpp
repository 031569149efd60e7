/*
 * Reports a fixed window size and discards the draw list.
 */
#include "engine/ui/UiPlatform.h"

namespace engine {

Vector2 PlatformScreenSize() {
    return {1280, 720};
}
void HandDrawListToRenderer(const UiDrawList*) {}

}  // namespace engine
