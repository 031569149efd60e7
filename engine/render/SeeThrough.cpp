/*
 * Writes the silhouette colour into every renderer found under the object; alpha 0 switches the
 * effect off again.
 */
#include "engine/render/SeeThrough.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void SeeThrough::Mark(const Color& c) {
    std::vector<Renderer*> renderers;
    gameObject()->GetComponentsInChildren(renderers, true);
    for (Renderer* r : renderers) r->seenThrough = c;
}

}  // namespace engine
