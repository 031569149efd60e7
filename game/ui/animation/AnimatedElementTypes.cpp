// The animated interface elements made known to content.
#include "game/ui/animation/AnimatedElementTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/ui/animation/AnimatedElementController.h"
#include "game/ui/animation/CurveElementAC.h"
#include "game/ui/animation/ElementCanvasGroupAplhaChangeAC.h"
#include "game/ui/animation/ElementImageColorChangeAC.h"
#include "game/ui/animation/ElementMoveAC.h"
#include "game/ui/animation/ElementMoveMultipleAC.h"
#include "game/ui/animation/ElementRectMoveAC.h"
#include "game/ui/animation/ElementRectMoveMultipleAC.h"
#include "game/ui/animation/ElementScaleAC.h"
#include "game/ui/animation/ElementSimpleRotationAC.h"

namespace bladebolt {

using engine::TypeRegistry;

namespace {

// Registers what the concrete elements build on, each type after the ones it uses: the enum and
// the struct come before the controller whose fields hold them, and the controller before the
// curve base that names it. Keep that order when adding a type here.
void RegisterFramework(TypeRegistry& r) {
    using AC = AnimatedElementController;
    // The list is written out by hand, so an enumerator added to the header has no name in content
    // until it gets a row here. The compiler does not notice a missing one.
    r.Enum<AC::ELEMENT_ANIMATION_TYPE>("ELEMENT_ANIMATION_TYPE",
                                       {{"SINGLE", AC::SINGLE},
                                        {"LOOP", AC::LOOP},
                                        {"PINGPONG", AC::PINGPONG},
                                        {"PINGPONGONCE", AC::PINGPONGONCE}});
    // An entry with no controller set counts as ready, and so does one whose controller has
    // reached advanceNeeded. With advanceNeeded at 0.5, a controller at 0.3 still holds the
    // element back and one at exactly 0.5 lets it go. At the default of 0, a controller that has
    // not moved yet holds nothing back.
    r.Struct<RelatedAC>("RelatedAC")
        .Field("relatedController", &RelatedAC::relatedController)
        .Field("advanceNeeded", &RelatedAC::advanceNeeded);
    // Abstract because Play, Stop and Reset are pure virtual, so no object of this class can
    // exist. The member pointers still dispatch virtually: calling Play through this entry runs
    // the concrete element's override, which is why the elements below don't list these three
    // again. SwitchAnimation is the one operation here with an argument: true resets and then
    // plays, false stops and then resets. The progress and isAnimating members are run state and
    // are not registered.
    r.Abstract<AC>("AnimatedElementController")
        .Field("animationType", &AC::animationType)
        .Field("relatedAnimatedControllers", &AC::relatedAnimatedControllers)
        .Operation("SwitchAnimation", &AC::SwitchAnimation)
        .Operation("Play", &AC::Play)
        .Operation("Stop", &AC::Stop)
        .Operation("Reset", &AC::Reset);
    // Holds the timing fields once for the elements that name this type as their base; a field
    // added here needs no repeating in their own lists.
    r.Abstract<CurveElementAC>("CurveElementAC")
        .Base<AC>()
        .Field("autoStartOnEnable", &CurveElementAC::autoStartOnEnable)
        .Field("duration", &CurveElementAC::duration)
        .Field("delay", &CurveElementAC::delay)
        .Field("curve", &CurveElementAC::curve);
}

// The local aliases only shorten the member pointers. The quoted field names are separate from the
// C++ names: renaming a member breaks the build here, but a changed or mistyped string compiles
// without complaint and alters the name content has to use.
void RegisterMoves(TypeRegistry& r) {
    r.Component<ElementMoveAC>()
        .Base<CurveElementAC>()
        .Field("setStartingPositionAtStart", &ElementMoveAC::setStartingPositionAtStart)
        .Field("setTargetPositionAtStop", &ElementMoveAC::setTargetPositionAtStop)
        .Field("originPosition", &ElementMoveAC::originPosition)
        .Field("destinyPosition", &ElementMoveAC::destinyPosition)
        .Field("setOriginPositionOnEnable", &ElementMoveAC::setOriginPositionOnEnable)
        .Field("setDestinyPositionAsOriginPositionOffset",
               &ElementMoveAC::setDestinyPositionAsOriginPositionOffset);
    using Rect = ElementRectMoveAC;
    r.Component<Rect>()
        .Base<CurveElementAC>()
        .Field("setStartingAnchorAndPositionAtStart", &Rect::setStartingAnchorAndPositionAtStart)
        .Field("setTargetAnchorAndPositionAtStop", &Rect::setTargetAnchorAndPositionAtStop)
        .Field("originMinAnchor", &Rect::originMinAnchor)
        .Field("originMaxAnchor", &Rect::originMaxAnchor)
        .Field("destinyMinAnchor", &Rect::destinyMinAnchor)
        .Field("destinyMaxAnchor", &Rect::destinyMaxAnchor)
        .Field("setOriginAnchorsOnEnable", &Rect::setOriginAnchorsOnEnable)
        .Field("setDestinyPositionAsOriginAnchorOffset",
               &Rect::setDestinyPositionAsOriginAnchorOffset)
        .Field("setAnchorsFromOriginOnEnable", &Rect::setAnchorsFromOriginOnEnable);
    using Multiple = ElementMoveMultipleAC;
    // Takes a list of destinations where ElementMoveAC takes one, and has no counterpart to that
    // element's offset flag.
    r.Component<Multiple>()
        .Base<CurveElementAC>()
        .Field("setStartingPositionAtStart", &Multiple::setStartingPositionAtStart)
        .Field("setTargetPositionAtStop", &Multiple::setTargetPositionAtStop)
        .Field("originPosition", &Multiple::originPosition)
        .Field("destinyPositions", &Multiple::destinyPositions)
        .Field("setOriginPositionOnEnable", &Multiple::setOriginPositionOnEnable);
    using RectMultiple = ElementRectMoveMultipleAC;
    // The minimum and maximum anchors are two separate lists, and nothing at registration ties
    // their lengths together.
    r.Component<RectMultiple>()
        .Base<CurveElementAC>()
        .Field("setStartingAnchorAndPositionAtStart",
               &RectMultiple::setStartingAnchorAndPositionAtStart)
        .Field("setTargetAnchorAndPositionAtStop", &RectMultiple::setTargetAnchorAndPositionAtStop)
        .Field("originMinAnchor", &RectMultiple::originMinAnchor)
        .Field("originMaxAnchor", &RectMultiple::originMaxAnchor)
        .Field("destinyMinAnchors", &RectMultiple::destinyMinAnchors)
        .Field("destinyMaxAnchors", &RectMultiple::destinyMaxAnchors)
        .Field("setOriginAnchorsOnEnable", &RectMultiple::setOriginAnchorsOnEnable)
        .Field("setAnchorsFromOriginOnEnable", &RectMultiple::setAnchorsFromOriginOnEnable);
}

void RegisterLooks(TypeRegistry& r) {
    // Besides its fields this element offers two operations of its own, added to those of the
    // controller base.
    r.Component<ElementScaleAC>()
        .Base<CurveElementAC>()
        .Field("setStartingScaleAtStart", &ElementScaleAC::setStartingScaleAtStart)
        .Field("setStartingScaleAtStop", &ElementScaleAC::setStartingScaleAtStop)
        .Field("setTargetScaleAtStop", &ElementScaleAC::setTargetScaleAtStop)
        .Field("startScale", &ElementScaleAC::startScale)
        .Field("targetScale", &ElementScaleAC::targetScale)
        .Operation("SetStartingScale", &ElementScaleAC::SetStartingScale)
        .Operation("SetEndingScale", &ElementScaleAC::SetEndingScale);
    using Tint = ElementImageColorChangeAC;
    r.Component<Tint>()
        .Base<CurveElementAC>()
        .Field("setStartingColorAtStart", &Tint::setStartingColorAtStart)
        .Field("setTargetColorAtStop", &Tint::setTargetColorAtStop)
        .Field("startColor", &Tint::startColor)
        .Field("targetColor", &Tint::targetColor);
    using Fade = ElementCanvasGroupAplhaChangeAC;
    // The flags carry the same names as the colour element's above, though the values here are
    // alphas. Each name belongs to its own component, so the two don't clash.
    r.Component<Fade>()
        .Base<CurveElementAC>()
        .Field("setStartingColorAtStart", &Fade::setStartingColorAtStart)
        .Field("setTargetColorAtStop", &Fade::setTargetColorAtStop)
        .Field("startAlpha", &Fade::startAlpha)
        .Field("targetAlpha", &Fade::targetAlpha);
    using Spin = ElementSimpleRotationAC;
    // Derives straight from the controller, not from the curve base, so it has no curve field and
    // must list autoStartOnEnable, duration and delay itself. A change to those fields in the
    // curve base does not reach this element.
    r.Component<Spin>()
        .Base<AnimatedElementController>()
        .Field("autoStartOnEnable", &Spin::autoStartOnEnable)
        .Field("setStartingRotationAtStart", &Spin::setStartingRotationAtStart)
        .Field("setStartingRotationAtStop", &Spin::setStartingRotationAtStop)
        .Field("startRotation", &Spin::startRotation)
        .Field("duration", &Spin::duration)
        .Field("delay", &Spin::delay)
        .Field("rotateClockwise", &Spin::rotateClockwise);
}

}  // namespace

void RegisterAnimatedElementTypes(TypeRegistry& r) {
    // Goes first, so that each Base call in the next two groups names a type already registered.
    RegisterFramework(r);
    // The moves and the looks don't refer to each other's types, so only their place after the
    // framework matters.
    RegisterMoves(r);
    RegisterLooks(r);
}

}  // namespace bladebolt
