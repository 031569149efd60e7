/*
 * Computes named axes and buttons from the frame's device state and from scripted values. Latch
 * settles raw values and button edges at the start of a frame, then Advance moves the smoothed
 * axis values by the time step; ApplyFrame takes the place of Latch when a recorded frame is
 * played back. Scripted settings wait in the entry until the next Latch. Entries live in vectors
 * that grow when the script uses a new name, so a pointer from FindAxis or FindButton must not be
 * kept across SetMap or a script call.
 */
#include "engine/input/NamedInput.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// 32-bit FNV-1a. The cast to unsigned char keeps bytes above 127 from being sign-extended into the
// upper bits.
std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

template <class T>
T* Find(std::vector<T>& items, std::string_view name) {
    const std::uint32_t h = Hash(name);
    for (T& item : items)
        if (item.hash == h && item.def.name == name) return &item;
    return nullptr;
}

bool Held(const ButtonLatch* latch) {
    return latch && latch->held;
}

float DigitalRaw(bool negative, bool positive) {
    // Opposite directions held together cancel out: 1 - 1 = 0.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

float SourceRaw(const AxisSource& s, float deadZone, const DeviceState& d) {
    switch (s.type) {
        case AxisSourceType::Keys:
            return DigitalRaw(Held(d.Key(s.negativeKey)), Held(d.Key(s.positiveKey)));
        case AxisSourceType::GamepadButtons:
            return DigitalRaw(Held(d.Pad(s.negativeButton)), Held(d.Pad(s.positiveButton)));
        case AxisSourceType::GamepadAxis: {
            const float v = ApplyDeadZone(d.PadAxis(s.axis), deadZone);
            return s.invert ? -v : v;
        }
        case AxisSourceType::MouseDelta:
            // Not limited to ±1: 20 pixels at a scale of 0.1 give 2.
            return d.framePointerDelta[s.mouseAxis] * s.scale;
    }
    return 0;
}

bool SourceHeld(const ButtonSource& s, const DeviceState& d) {
    switch (s.type) {
        case ButtonSourceType::Key:
            return Held(d.Key(s.key));
        case ButtonSourceType::MouseButton:
            return Held(d.Mouse(s.mouseButton));
        case ButtonSourceType::GamepadButton:
            return Held(d.Pad(s.button));
    }
    return false;
}

// Keeps whichever of the two has the larger magnitude.
float Stronger(float a, float b) {
    // A tie keeps a, so among equally strong sources the one listed first in the map decides the
    // sign.
    return std::fabs(b) > std::fabs(a) ? b : a;
}

float Smooth(float current, float target, const AxisDef& def, float dt) {
    // With snap, going from 0.5 toward -1 restarts at 0, so at sensitivity 3 and dt 0.02 the
    // result is -0.06; without it the value would only fall to 0.44.
    if (def.snap && target != 0 && current != 0 && (target > 0) != (current > 0)) current = 0;
    const float rate = target != 0 ? def.sensitivity : def.gravity;
    return Mathf::MoveTowards(current, target, rate * dt);
}

}  // namespace

float ApplyDeadZone(float value, float deadZone) {
    const float magnitude = std::fabs(value);
    if (magnitude <= deadZone) return 0;
    // Rescales the range beyond the dead zone to 0..1, so output grows from 0 instead of jumping
    // at the edge. With 0.19, an input of 0.595 gives 0.405 / 0.81 = 0.5.
    const float scaled = std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
    return value < 0 ? -scaled : scaled;
}

void NamedInput::SetMap(const InputMap& map) {
    // The old entries are set aside because scripted values and held buttons are carried over
    // below.
    std::vector<Axis> oldAxes = std::move(axes_);
    std::vector<Button> oldButtons = std::move(buttons_);
    axes_.clear();
    buttons_.clear();
    // The cached indices refer to the old vectors.
    recentAxes_ = {};
    recentButtons_ = {};
    for (const AxisDef& def : map.axes) {
        Axis& a = axes_.emplace_back();
        a.def = def;
        a.hash = Hash(def.name);
        // Both arrays need one slot per source, since latching and Advance index them by source
        // number. Smoothing starts again from 0 under a new map.
        a.smoothed.assign(def.sources.size(), 0.0f);
        a.rawBySource.assign(def.sources.size(), 0.0f);
    }
    for (const ButtonDef& def : map.buttons) {
        Button& b = buttons_.emplace_back();
        b.def = def;
        b.hash = Hash(def.name);
    }
    for (const Axis& old : oldAxes) {
        if (!old.scripted) continue;
        // AxisFor adds an entry if the new map lacks the name, so a scripted axis survives the
        // change.
        Axis& a = AxisFor(old.def.name);
        a.scripted = true;
        a.scriptLatched = old.scriptLatched;
        a.scriptValue = old.scriptValue;
    }
    for (const Button& old : oldButtons) {
        // A held button missing from the new map gets an entry without sources, so the next Latch
        // sees its device side as up and it can be released properly.
        if (!old.latch.script && !old.latch.held) continue;
        Button& b = ButtonFor(old.def.name);
        b.latch = old.latch;  // no fresh press for something already held
        b.scriptLatch = old.scriptLatch;
    }
}

void NamedInput::LatchAxisSources(Axis& a, const DeviceState& devices) {
    float raw = 0;
    for (size_t i = 0; i < a.def.sources.size(); ++i) {
        a.rawBySource[i] = SourceRaw(a.def.sources[i], a.def.deadZone, devices);
        raw = Stronger(raw, a.rawBySource[i]);
    }
    a.raw = raw;
}

void NamedInput::Latch(const DeviceState& devices) {
    for (Axis& a : axes_) {
        // Sources are read even while the script drives the axis, so that their smoothing keeps
        // running underneath and is current once the script lets go.
        LatchAxisSources(a, devices);
        a.scriptLatched = a.scripted;
        if (a.scripted) a.raw = ApplyDeadZone(a.scriptValue, a.def.deadZone);
    }
    for (Button& b : buttons_) {
        bool held = false;
        for (const ButtonSource& s : b.def.sources) held = held || SourceHeld(s, devices);
        b.latch.SetDevice(held);
        b.latch.Latch();
        b.scriptLatch.Latch();
    }
}

void NamedInput::CaptureFrame(std::vector<FrameInput::ScriptedAxis>& axes,
                              std::vector<FrameInput::NamedButton>& buttons) const {
    axes.resize(axes_.size());
    for (size_t i = 0; i < axes_.size(); ++i)
        axes[i] = {axes_[i].scriptLatched, axes_[i].scriptLatched ? axes_[i].raw : 0.0f};
    buttons.resize(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons[i] = {buttons_[i].latch.held, buttons_[i].scriptLatch.held};
}

void NamedInput::ApplyFrame(const DeviceState& devices,
                            const std::vector<FrameInput::ScriptedAxis>& axes,
                            const std::vector<FrameInput::NamedButton>& buttons) {
    // Recorded entries are matched by position, not name, so playback needs the same axes and
    // buttons in the same order as at capture. Positions beyond the recorded list get default
    // values.
    for (size_t i = 0; i < axes_.size(); ++i) {
        Axis& a = axes_[i];
        LatchAxisSources(a, devices);
        const FrameInput::ScriptedAxis s = i < axes.size() ? axes[i] : FrameInput::ScriptedAxis{};
        a.scriptLatched = s.scripted;
        if (s.scripted) a.raw = s.raw;
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const FrameInput::NamedButton b =
            i < buttons.size() ? buttons[i] : FrameInput::NamedButton{};
        buttons_[i].latch.Force(b.held);
        buttons_[i].scriptLatch.Force(b.scriptHeld);
    }
}

void NamedInput::Advance(float dt) {
    for (Axis& a : axes_) {
        float value = 0;
        for (size_t i = 0; i < a.def.sources.size(); ++i) {
            float& s = a.smoothed[i];
            // Keys and pad buttons ramp toward their target, while sticks and the mouse are
            // already analog and pass straight through.
            s = a.def.sources[i].digital() ? Smooth(s, a.rawBySource[i], a.def, dt)
                                           : a.rawBySource[i];
            value = Stronger(value, s);
        }
        // A scripted axis skips smoothing, so its value equals its raw one.
        a.value = a.scriptLatched ? a.raw : value;
    }
}

template <class T>
T* NamedInput::FindNamed(std::vector<T>& items, std::string_view name, RecentNames& recent) {
    // The slot comes from the address of the characters, so repeated queries with the same string
    // literal can skip hashing and searching.
    RecentName& r = recent[(reinterpret_cast<std::uintptr_t>(name.data()) >> 2) % kRecentNames];
    // An address alone proves nothing: its memory may now hold other text and the vector may have
    // changed, hence the index and name checks.
    if (r.text == name.data() && r.index < items.size() && items[r.index].def.name == name)
        return &items[r.index];
    T* found = Find(items, name);
    if (found) r = {name.data(), static_cast<std::uint32_t>(found - items.data())};
    return found;
}

const NamedInput::Axis* NamedInput::FindAxis(std::string_view name) const {
    // FindNamed takes a mutable vector, but only looks entries up and updates the cache; the
    // result goes out as const again.
    return FindNamed(const_cast<std::vector<Axis>&>(axes_), name, recentAxes_);
}

const NamedInput::Button* NamedInput::FindButton(std::string_view name) const {
    return FindNamed(const_cast<std::vector<Button>&>(buttons_), name, recentButtons_);
}

NamedInput::Axis& NamedInput::AxisFor(std::string_view name) {
    if (Axis* a = Find(axes_, name)) return *a;
    // A name only the script knows: it reads the scripted value and nothing else.
    Axis& a = axes_.emplace_back();
    a.def.name = std::string(name);
    a.hash = Hash(name);
    return a;
}

NamedInput::Button& NamedInput::ButtonFor(std::string_view name) {
    if (Button* b = Find(buttons_, name)) return *b;
    Button& b = buttons_.emplace_back();
    b.def.name = std::string(name);
    b.hash = Hash(name);
    return b;
}

void NamedInput::SetScriptAxis(std::string_view name, float value) {
    Axis& a = AxisFor(name);
    a.scripted = true;
    a.scriptValue = value;
}

void NamedInput::ReleaseScriptAxis(std::string_view name) {
    // Uses Find rather than AxisFor, so releasing an unknown name adds no entry. scriptLatched
    // stays as it is until the next Latch, which keeps the current frame consistent.
    if (Axis* a = Find(axes_, name)) a->scripted = false;
}

void NamedInput::SetScriptButton(std::string_view name, bool down) {
    Button& b = ButtonFor(name);
    // Both latches are set: latch merges the script with the map's sources, scriptLatch holds the
    // script's presses alone for use with virtual input.
    b.latch.SetScript(down);
    b.scriptLatch.SetScript(down);
}

}  // namespace engine
