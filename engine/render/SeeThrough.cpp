#include "engine/render/SeeThrough.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void SeeThrough::Mark(const Color& c) {
    std::vector<MeshRenderer*> renderers;
    gameObject()->GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) r->seenThrough = c;
}

}  // namespace engine
