// The interface module's one contact with the content registry: its types, and the calls that
// buttons and toggles make through registered operations.
#include "engine/ui/UiTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelAction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/touch/TouchButton.h"
#include "engine/ui/touch/TouchControls.h"
#include "engine/ui/touch/TouchStick.h"

namespace engine {

namespace {

// The strings are the names the registry knows the values by. They are separate from the
// enumerators, so renaming an enumerator in C++ leaves the registered name as it was, and a new
// enumerator has no name until it is added here.
void RegisterEnums(TypeRegistry& r) {
    r.Enum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                      {"WorldSpace", RenderMode::WorldSpace}});
    r.Enum<ImageShape>("ImageShape", {{"None", ImageShape::None},
                                      {"RoundedRect", ImageShape::RoundedRect},
                                      {"Circle", ImageShape::Circle},
                                      {"Star", ImageShape::Star},
                                      {"Arrow", ImageShape::Arrow}});
    r.Enum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    r.Enum<FillMethod>(
        "FillMethod", {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});
    r.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                      {"UpperCenter", TextAnchor::UpperCenter},
                                      {"UpperRight", TextAnchor::UpperRight},
                                      {"MiddleLeft", TextAnchor::MiddleLeft},
                                      {"MiddleCenter", TextAnchor::MiddleCenter},
                                      {"MiddleRight", TextAnchor::MiddleRight},
                                      {"LowerLeft", TextAnchor::LowerLeft},
                                      {"LowerCenter", TextAnchor::LowerCenter},
                                      {"LowerRight", TextAnchor::LowerRight}});
}

void RegisterElements(TypeRegistry& r) {
    // The last two fields are registered under shorter names than the members they are bound to:
    // "anchoredPosition" is contentAnchoredPosition and "sizeDelta" is contentSizeDelta.
    r.Component<RectTransform>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("offsetMin", &RectTransform::offsetMin)
        .Field("offsetMax", &RectTransform::offsetMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::contentAnchoredPosition)
        .Field("sizeDelta", &RectTransform::contentSizeDelta);
    r.Component<Canvas>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("worldCamera", &Canvas::worldCamera);
    r.Component<CanvasGroup>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    // Image and Text take these fields through Base<Graphic>, so a field added here reaches both
    // of them.
    r.Abstract<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    r.Component<Image>()
        .Base<Graphic>()
        .Field("texture", &Image::texture)
        .Field("shape", &Image::shape)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("imageType", &Image::type)  // "type" names the component
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
    r.Component<Text>()
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("font", &Text::font)
        .Field("bold", &Text::bold)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outline", &Text::outline)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineDistance", &Text::outlineDistance);
}

// Declared ahead because CheckBindings uses it. Load check and call share this one lookup, so they
// follow the same rule for finding an operation.
const OperationInfo* Resolve(Component*& target, const std::string& name);

// A control bound to nothing or to an operation its target lacks fails the load, not the click.
void CheckBindings(const std::vector<OperationBinding>& bindings, LoadContext& ctx,
                   const std::string& pointer) {
    // Failures are placed by list, index and field, counting from 0: a missing target in the
    // second call of a button is reported under "onClick", 1, "target".
    for (size_t i = 0; i < bindings.size(); ++i) {
        const std::string p = codec::Child(pointer, i);
        Component* target = bindings[i].target.get();
        // The code below relies on Fail not returning, because Resolve dereferences the target.
        if (!target) ctx.Fail(codec::Child(p, "target"), "the call has no target");
        // Resolve may repoint the local target but not the binding. When it fails it leaves the
        // target alone, so the message names the object the binding was written for.
        if (!Resolve(target, bindings[i].operation))
            ctx.Fail(codec::Child(p, "operation"), "\"" + target->objectName() +
                                                       "\" has no operation \"" +
                                                       bindings[i].operation + "\"");
    }
}

void RegisterControls(TypeRegistry& r) {
    r.Struct<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
    // A binding has room for one argument of each type. Which one counts depends on the operation
    // it names, whose argument kind CallBindings reads when it makes the call.
    r.Struct<OperationBinding>("OperationBinding")
        .Field("target", &OperationBinding::target)
        .Field("operation", &OperationBinding::operation)
        .Field("intArgument", &OperationBinding::intArgument)
        .Field("boolArgument", &OperationBinding::boolArgument)
        .Field("floatArgument", &OperationBinding::floatArgument)
        .Field("stringArgument", &OperationBinding::stringArgument);
    r.Abstract<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors)
        .Field("navigable", &Selectable::navigable)
        .Field("selectOnShow", &Selectable::selectOnShow)
        .Field("clickSound", &Selectable::clickSound);
    // The field is called "onClick" while the member is onClickBindings. The check passes the
    // field's name, so its errors point at what the content says; change both strings together.
    r.Component<Button>()
        .Base<Selectable>()
        .Field("onClick", &Button::onClickBindings)
        .Operation("Click", &Button::Click)
        .Check([](const Button& b, LoadContext& ctx, const std::string& p) {
            CheckBindings(b.onClickBindings, ctx, codec::Child(p, "onClick"));
        });
    // "graphic" is bound to graphicOn, the counterpart of graphicOff. The bindings follow the same
    // pattern as a button's: "onValueChanged" fills onValueChangedBindings and is checked under
    // that name.
    r.Component<Toggle>()
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphicOn)
        .Field("graphicOff", &Toggle::graphicOff)
        .Field("onValueChanged", &Toggle::onValueChangedBindings)
        .Operation("SetIsOn", &Toggle::SetIsOn)
        .Operation("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Check([](const Toggle& t, LoadContext& ctx, const std::string& p) {
            CheckBindings(t.onValueChangedBindings, ctx, codec::Child(p, "onValueChanged"));
        });
    r.Component<CancelAction>()
        .Field("onCancel", &CancelAction::onCancelBindings)
        .Operation("Cancel", &CancelAction::Cancel)
        .Check([](const CancelAction& a, LoadContext& ctx, const std::string& p) {
            CheckBindings(a.onCancelBindings, ctx, codec::Child(p, "onCancel"));
        });
}

void RegisterTouchKit(TypeRegistry& r) {
    r.Component<TouchStick>()
        .Field("horizontalAxis", &TouchStick::horizontalAxis)
        .Field("verticalAxis", &TouchStick::verticalAxis)
        .Field("radius", &TouchStick::radius)
        .Field("base", &TouchStick::base)
        .Field("knob", &TouchStick::knob)
        .Field("floating", &TouchStick::floating);
    r.Component<TouchButton>()
        .Field("buttonName", &TouchButton::buttonName)
        .Field("graphic", &TouchButton::graphic)
        .Field("normalColor", &TouchButton::normalColor)
        .Field("pressedColor", &TouchButton::pressedColor);
    // Operations are found by these strings, so bindings can call them without this module's
    // controls knowing the class. Renaming one makes a button, toggle or cancel action that still
    // uses the old name fail its load check.
    r.Component<TouchControls>()
        .Field("fadeDuration", &TouchControls::fadeDuration)
        .Field("slideDistance", &TouchControls::slideDistance)
        .Field("startVisible", &TouchControls::startVisible)
        .Operation("Initialize", &TouchControls::Initialize)
        .Operation("ShowControls", &TouchControls::ShowControls)
        .Operation("HideControls", &TouchControls::HideControls)
        .Operation("ResetAllSwitches", &TouchControls::ResetAllSwitches)
        .Operation("ResetAxes", &TouchControls::ResetAxes)
        .Operation("ResetState", &TouchControls::ResetState)
        .Operation("MakeActive", &TouchControls::MakeActive);
}

// A target written without a component names its object's Transform; the operation then
// belongs to the first component of that object that has it.
const OperationInfo* Resolve(Component*& target, const std::string& name) {
    // The lookup goes to the shared instance, not to a registry handed in, so an operation is
    // found only if its type was registered there.
    const TypeRegistry& r = TypeRegistry::Instance();
    if (const OperationInfo* op = r.FindOperation(*target, name)) return op;
    // A target that names any other component is taken literally: its neighbours on the object are
    // not searched.
    if (!dynamic_cast<Transform*>(target)) return nullptr;
    // Component order decides between several matches. On an object with an Image and then two
    // Buttons, "Click" goes to the first Button.
    for (const auto& c : target->gameObject()->components())
        if (const OperationInfo* op = r.FindOperation(*c, name)) {
            // The caller invokes the operation on this target, so it has to become the component
            // that owns the operation, no longer the Transform.
            target = c.get();
            return op;
        }
    return nullptr;
}

}  // namespace

// Types are registered ahead of those that build on them: the enums before the fields that hold
// them, Graphic before Image and Text, ColorBlock and OperationBinding before the controls. Keep
// to this order when adding a type.
void RegisterUiTypes(TypeRegistry& r) {
    RegisterEnums(r);
    RegisterElements(r);
    RegisterControls(r);
    RegisterTouchKit(r);
}

// Runs the calls in list order. A null `state` means the arguments stored in each binding are
// used; otherwise the on/off value it points to replaces the stored int and bool.
void CallBindings(const std::vector<OperationBinding>& bindings, const bool* state) {
    for (size_t i = 0; i < bindings.size(); ++i) {
        const OperationBinding& b = bindings[i];
        Component* target = b.target.get();
        // The load check saw a target, but the object may have gone since. Only this call is
        // skipped; the ones after it still run.
        if (!target) {
            Log::Warning("interface call \"{}\": its target no longer exists", b.operation);
            continue;
        }
        // Looked up anew on each call, so the result fits the components the object has now. The
        // binding keeps its written target, as only the local pointer is changed.
        const OperationInfo* op = Resolve(target, b.operation);
        if (!op) {
            Log::Warning("interface call: \"{}\" has no operation \"{}\"", target->objectName(),
                         b.operation);
            continue;
        }
        OperationArg arg;
        arg.kind = op->arg;
        // With `state` pointing to true, a stored intArgument of 7 and boolArgument of false are
        // passed as 1 and true, while a floatArgument of 2.5 stays 2.5. Float and string
        // operations therefore get their stored value whatever the state is.
        arg.i = state ? (*state ? 1 : 0) : b.intArgument;
        arg.b = state ? *state : b.boolArgument;
        arg.f = b.floatArgument;
        // The numbers are filled in for every kind, the string only for an operation that takes
        // one.
        if (op->arg == OperationArg::Kind::String) arg.s = b.stringArgument;
        op->call(*target, arg);
    }
}

}  // namespace engine
