/*
 * Finds the Graphic behind a component by trying Image and then Text, and fetches the
 * RectTransform on a graphic's own object.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

Graphic* AsGraphic(Component* c) {
    if (Image* image = ComponentAs<Image>(c)) return image;
    if (Text* text = ComponentAs<Text>(c)) return text;
    return nullptr;
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace engine
