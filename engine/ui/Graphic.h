#pragma once
// Base of the visible interface elements (Image, Text): a colour, whether the element catches
// pointer rays, and the quads it contributes to its canvas each frame.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class RectTransform;
class UiMeshBuilder;

class Graphic : public Component {
  public:
    Graphic() = default;
    Graphic(const Graphic& o) = default;

    Color color = Color::white();
    bool raycastTarget = true;

    // Set by a Button or Toggle driving this graphic: the state tint (multiplies the colour) and
    // whether it is shown at all (a toggle's check mark).
    void SetTint(const Color& tint) { tint_ = tint; }
    const Color& tint() const { return tint_; }
    void SetShownByOwner(bool shown) { shownByOwner_ = shown; }
    bool shownByOwner() const { return shownByOwner_; }

    RectTransform* rectTransform() const;
    // The colour the quads get before the canvas-group alpha: colour times tint.
    Color drawColor() const { return color * tint_; }
    // Appends this element's quads, in the local coordinates of its RectTransform.
    virtual void Populate(UiMeshBuilder& mesh) = 0;

  private:
    Color tint_ = Color::white();
    bool shownByOwner_ = true;
};

// `c` as a Graphic, or null: told by the final type's key, since the interface walk asks this of
// every component it passes each frame. A new kind of Graphic is added here.
Graphic* AsGraphic(Component* c);

}  // namespace engine
