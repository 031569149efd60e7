/*
 * Packs each frame as its differences from the one before and rebuilds it by applying them.
 * Changes compares two frames and gives a mask of parts; EncodeFrame writes the mask and then the
 * marked parts in a fixed order, and DecodeFrame reads them in that same order into the frame left
 * by the previous call. Frames must therefore be decoded in sequence, starting from the same frame
 * the encoder began with. Events and End records share the framing: a tag, then the payload, then
 * its length inserted between them.
 */
#include "app/replay/ReplayFrame.h"

#include <cmath>

#include "app/replay/ReplayFormat.h"
#include "engine/ads/AdTypes.h"

namespace bladebolt {
namespace {

// Which parts of a frame record follow, in this order.
enum Part : std::uint32_t {
    // These values are stored in the file, so renumbering them breaks existing replays. A frame
    // with a new dt and changed keys has mask 1 + 8 = 9. Bits 0 to 6 fit a one-byte varint; a
    // higher one makes the mask take two.
    kDt = 1u << 0,
    kEvents = 1u << 1,
    kScreen = 1u << 2,
    kKeys = 1u << 3,
    kMouse = 1u << 4,
    kPadButtons = 1u << 5,
    kPadAxes = 1u << 6,
    kPointer = 1u << 7,
    kPointerDelta = 1u << 8,
    kTouches = 1u << 9,
    kAxes = 1u << 10,
    kButtons = 1u << 11,
};

// With == a NaN would count as changed in frame after frame, and a switch from 0 to -0 would be
// lost.
bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // bit for bit: -0 and NaN included
}
bool Same(engine::Vector2 a, engine::Vector2 b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}
bool Same(const engine::Touch& a, const engine::Touch& b) {
    return a.fingerId == b.fingerId && Same(a.position, b.position) &&
           Same(a.deltaPosition, b.deltaPosition) && a.phase == b.phase;
}

template <size_t N>
std::uint64_t Bits(const std::array<bool, N>& held) {
    // A shift by 64 or more is undefined, hence the limit. Entry i becomes bit i, so {true, false,
    // true} gives 5.
    static_assert(N <= 64);
    std::uint64_t bits = 0;
    for (size_t i = 0; i < N; ++i)
        if (held[i]) bits |= 1ull << i;
    return bits;
}
template <size_t N>
void FromBits(std::uint64_t bits, std::array<bool, N>& held) {
    for (size_t i = 0; i < N; ++i) held[i] = (bits >> i) & 1;
}

// Slots past touchCount are not compared, as they may hold leftovers of earlier frames.
bool TouchesSame(const engine::FrameInput& a, const engine::FrameInput& b) {
    if (a.touchCount != b.touchCount) return false;
    for (int i = 0; i < a.touchCount; ++i)
        if (!Same(a.touches[static_cast<size_t>(i)], b.touches[static_cast<size_t>(i)]))
            return false;
    return true;
}

// Returns 0 when nothing changed, which makes the frame's payload a single zero byte.
std::uint32_t Changes(const ReplayFrame& p, const ReplayFrame& c) {
    const engine::FrameInput& a = p.input;
    const engine::FrameInput& b = c.input;
    std::uint32_t parts = 0;
    if (!Same(p.dt, c.dt)) parts |= kDt;
    // Events belong to one frame and are not compared with the previous one's: having some is
    // enough.
    if (!c.events.empty()) parts |= kEvents;
    if (p.screenWidth != c.screenWidth || p.screenHeight != c.screenHeight) parts |= kScreen;
    if (a.keys != b.keys) parts |= kKeys;
    if (a.mouse != b.mouse) parts |= kMouse;
    if (a.padButtons != b.padButtons) parts |= kPadButtons;
    for (size_t i = 0; i < a.padAxes.size(); ++i)
        if (!Same(a.padAxes[i], b.padAxes[i])) parts |= kPadAxes;
    if (!Same(a.pointer, b.pointer)) parts |= kPointer;
    if (!Same(a.pointerDelta, b.pointerDelta)) parts |= kPointerDelta;
    if (!TouchesSame(a, b)) parts |= kTouches;
    // Lists of different length are marked here, so the loop below can stay within the entries
    // both have.
    if (a.axes.size() != b.axes.size()) parts |= kAxes;
    for (size_t i = 0; i < a.axes.size() && i < b.axes.size(); ++i)
        if (a.axes[i].scripted != b.axes[i].scripted || !Same(a.axes[i].raw, b.axes[i].raw))
            parts |= kAxes;
    if (a.buttons != b.buttons) parts |= kButtons;
    return parts;
}

// A click carries its path and the other kinds a number; ReadEvents picks the field by the same
// kind byte.
void WriteEvents(ByteWriter& w, const std::vector<ReplayEvent>& events) {
    w.Varint(events.size());
    for (const ReplayEvent& e : events) {
        w.Byte(static_cast<std::uint8_t>(e.kind));
        if (e.kind == ReplayEvent::Kind::Click)
            w.String(e.path);
        else
            w.Varint(static_cast<std::uint64_t>(e.value));
    }
}

bool ReadEvents(ByteReader& r, std::vector<ReplayEvent>& events) {
    const std::uint64_t n = r.Varint();
    // Bounds the count by the payload, so a damaged one is refused before the list grows.
    if (n > r.left()) return false;  // every event takes at least a byte
    for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
        ReplayEvent& e = events.emplace_back();
        e.kind = static_cast<ReplayEvent::Kind>(r.Byte());
        switch (e.kind) {
            case ReplayEvent::Kind::Click:
                e.path = r.String();
                break;
            case ReplayEvent::Kind::AdFill:
            case ReplayEvent::Kind::Focus:
                e.value = static_cast<int>(r.Varint());
                if (e.value > 1) return false;
                break;
            case ReplayEvent::Kind::AdAnswer:
                e.value = static_cast<int>(r.Varint());
                if (e.value > static_cast<int>(engine::AdAnswer::Fail)) return false;
                break;
            default:
                return false;
        }
    }
    return r.ok();
}

// Writes the indices of the keys that flipped, without their new values: if keys 5 and 9 changed,
// the numbers are 2, 5, 9.
void WriteKeys(ByteWriter& w, const engine::FrameInput& a, const engine::FrameInput& b) {
    std::uint64_t n = 0;
    for (size_t i = 0; i < a.keys.size(); ++i) n += a.keys[i] != b.keys[i];
    w.Varint(n);
    for (size_t i = 0; i < a.keys.size(); ++i)
        if (a.keys[i] != b.keys[i]) w.Varint(i);
}

// Flips the listed keys, so `f` must still hold the previous frame's keys; an index listed twice
// would cancel itself out.
bool ReadKeys(ByteReader& r, engine::FrameInput& f) {
    const std::uint64_t n = r.Varint();
    for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
        const std::uint64_t k = r.Varint();
        if (k >= f.keys.size()) return false;
        f.keys[k] = !f.keys[k];
    }
    return r.ok();
}

// Touches are written whole rather than as differences, so one moved finger stores the full list
// again.
void WriteTouches(ByteWriter& w, const engine::FrameInput& f) {
    w.Varint(static_cast<std::uint64_t>(f.touchCount));
    for (int i = 0; i < f.touchCount; ++i) {
        const engine::Touch& t = f.touches[static_cast<size_t>(i)];
        w.Varint(static_cast<std::uint64_t>(t.fingerId));
        w.Float(t.position.x), w.Float(t.position.y);
        w.Float(t.deltaPosition.x), w.Float(t.deltaPosition.y);
        w.Byte(static_cast<std::uint8_t>(t.phase));
    }
}

bool ReadTouches(ByteReader& r, engine::FrameInput& f) {
    const std::uint64_t n = r.Varint();
    // Keeps the index below within the fixed touch array. The loop can then run on after a failed
    // read, which yields zeros, and leave the verdict to the final ok().
    if (n > f.touches.size()) return false;
    f.touchCount = static_cast<int>(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        engine::Touch& t = f.touches[i];
        const std::uint64_t finger = r.Varint();
        // Compared as 64 bits before narrowing, so a huge number cannot wrap into the valid range.
        if (finger >= static_cast<std::uint64_t>(engine::TouchTracker::kMaxTouches)) return false;
        t.fingerId = static_cast<int>(finger);
        t.position.x = r.Float(), t.position.y = r.Float();
        t.deltaPosition.x = r.Float(), t.deltaPosition.y = r.Float();
        const std::uint8_t phase = r.Byte();
        if (phase > static_cast<std::uint8_t>(engine::TouchPhase::Ended)) return false;
        t.phase = static_cast<engine::TouchPhase>(phase);
    }
    return r.ok();
}

// Named axes and buttons: the list's size, then the entries that changed by index.
void WriteAxes(ByteWriter& w, const engine::FrameInput& a, const engine::FrameInput& b) {
    // Stands in for entries the previous list did not have. A new entry equal to it is not
    // written, because the reader's resize creates the same default. Growing from two axes to
    // three, with the third scripted at 0.5, writes size 3, count 1, index 2, byte 1 and the
    // float.
    const engine::FrameInput::ScriptedAxis none{};
    auto before = [&](size_t i) { return i < a.axes.size() ? a.axes[i] : none; };
    auto changed = [&](size_t i) {
        return before(i).scripted != b.axes[i].scripted || !Same(before(i).raw, b.axes[i].raw);
    };
    std::uint64_t n = 0;
    for (size_t i = 0; i < b.axes.size(); ++i) n += changed(i);
    w.Varint(b.axes.size());
    w.Varint(n);
    for (size_t i = 0; i < b.axes.size(); ++i) {
        if (!changed(i)) continue;
        w.Varint(i);
        w.Byte(b.axes[i].scripted);
        // An axis that is not scripted stores no value, and ReadAxes sets it to 0.
        if (b.axes[i].scripted) w.Float(b.axes[i].raw);
    }
}

bool ReadAxes(ByteReader& r, engine::FrameInput& f) {
    const std::uint64_t size = r.Varint();
    // Default entries take no bytes, so the size may exceed the payload; the slack allows for
    // that. With 10 bytes left and 4 axes held, sizes up to 78 pass.
    if (size > r.left() + f.axes.size() + 64) return false;  // no absurd allocation
    // Also drops the tail when the list became shorter, which the size alone records.
    f.axes.resize(size);
    const std::uint64_t n = r.Varint();
    for (std::uint64_t k = 0; k < n && r.ok(); ++k) {
        const std::uint64_t i = r.Varint();
        if (i >= size) return false;
        f.axes[i].scripted = r.Byte() != 0;
        f.axes[i].raw = f.axes[i].scripted ? r.Float() : 0.0f;
    }
    return r.ok();
}

// Works like WriteAxes, with both flags in one byte: bit 0 for held and bit 1 for scriptHeld, so a
// button with both set writes 3.
void WriteButtons(ByteWriter& w, const engine::FrameInput& a, const engine::FrameInput& b) {
    const engine::FrameInput::NamedButton none{};
    auto before = [&](size_t i) { return i < a.buttons.size() ? a.buttons[i] : none; };
    std::uint64_t n = 0;
    for (size_t i = 0; i < b.buttons.size(); ++i) n += !(before(i) == b.buttons[i]);
    w.Varint(b.buttons.size());
    w.Varint(n);
    for (size_t i = 0; i < b.buttons.size(); ++i) {
        if (before(i) == b.buttons[i]) continue;
        w.Varint(i);
        w.Byte(static_cast<std::uint8_t>(b.buttons[i].held | (b.buttons[i].scriptHeld << 1)));
    }
}

bool ReadButtons(ByteReader& r, engine::FrameInput& f) {
    const std::uint64_t size = r.Varint();
    if (size > r.left() + f.buttons.size() + 64) return false;
    f.buttons.resize(size);
    const std::uint64_t n = r.Varint();
    for (std::uint64_t k = 0; k < n && r.ok(); ++k) {
        const std::uint64_t i = r.Varint();
        if (i >= size) return false;
        // The byte is taken in full, and bits above the two flags are ignored.
        const std::uint8_t bits = r.Byte();
        f.buttons[i] = {(bits & 1) != 0, (bits & 2) != 0};
    }
    return r.ok();
}

}  // namespace

// Called once the payload is complete, since its length is unknown before, and shifts it to make
// room. It takes an offset, as a pointer would dangle when the vector grows. A payload of 200
// bytes gets C8 01 in front, and an empty one a single 0. Ten bytes hold any 64-bit varint.
void InsertLength(std::vector<std::uint8_t>& out, size_t payloadStart) {
    std::uint8_t length[10];
    size_t n = 0;
    for (std::uint64_t v = out.size() - payloadStart;; v >>= 7) {
        length[n++] = static_cast<std::uint8_t>(v >= 0x80 ? (v | 0x80) : v);
        if (v < 0x80) break;
    }
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(payloadStart), length, length + n);
}

void EncodeEvents(const std::vector<ReplayEvent>& events, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(RecordTag::Events));
    const size_t payloadStart = out.size();
    ByteWriter w(out);
    WriteEvents(w, events);
    InsertLength(out, payloadStart);
}

// Clears the list first because ReadEvents appends, and refuses a payload with bytes left over.
bool DecodeEvents(ByteReader& in, std::vector<ReplayEvent>& events) {
    events.clear();
    return ReadEvents(in, events) && in.atEnd();
}

void EncodeEnd(int frames, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(RecordTag::End));
    const size_t payloadStart = out.size();
    ByteWriter(out).Varint(static_cast<std::uint64_t>(frames));
    InsertLength(out, payloadStart);
}

// `prev` must be the frame encoded just before, or the differences will be applied to the wrong
// base.
void EncodeFrame(const ReplayFrame& prev, const ReplayFrame& cur, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(RecordTag::Frame));
    const size_t payloadStart = out.size();
    ByteWriter w(out);
    const engine::FrameInput& a = prev.input;
    const engine::FrameInput& b = cur.input;
    const std::uint32_t parts = Changes(prev, cur);
    w.Varint(parts);
    if (parts & kDt) w.Float(cur.dt);
    if (parts & kEvents) WriteEvents(w, cur.events);
    if (parts & kScreen)
        w.Varint(static_cast<std::uint64_t>(cur.screenWidth)),
            w.Varint(static_cast<std::uint64_t>(cur.screenHeight));
    if (parts & kKeys) WriteKeys(w, a, b);
    if (parts & kMouse) w.Varint(Bits(b.mouse));
    if (parts & kPadButtons) w.Varint(Bits(b.padButtons));
    if (parts & kPadAxes) {
        // The mask names the axes that changed and one float follows for each: axes 0 and 3 give
        // mask 9 and two floats.
        std::uint64_t mask = 0;
        for (size_t i = 0; i < b.padAxes.size(); ++i)
            if (!Same(a.padAxes[i], b.padAxes[i])) mask |= 1ull << i;
        w.Varint(mask);
        for (size_t i = 0; i < b.padAxes.size(); ++i)
            if (mask & (1ull << i)) w.Float(b.padAxes[i]);
    }
    if (parts & kPointer) w.Float(b.pointer.x), w.Float(b.pointer.y);
    if (parts & kPointerDelta) w.Float(b.pointerDelta.x), w.Float(b.pointerDelta.y);
    if (parts & kTouches) WriteTouches(w, b);
    if (parts & kAxes) WriteAxes(w, a, b);
    if (parts & kButtons) WriteButtons(w, a, b);

    InsertLength(out, payloadStart);
}

// `f` comes in as the previous frame and leaves as this one; parts that are not marked keep their
// values. After false it may be half updated, so it cannot serve as the base for another frame.
bool DecodeFrame(ByteReader& r, ReplayFrame& f) {
    engine::FrameInput& in = f.input;
    f.events.clear();
    const std::uint64_t parts = r.Varint();
    if (parts & kDt) f.dt = r.Float();
    if ((parts & kEvents) && !ReadEvents(r, f.events)) return false;
    if (parts & kScreen) {
        const std::uint64_t w = r.Varint(), h = r.Varint();
        // Both sides must lie in 1 to 16384, tested before they are narrowed to int.
        const auto side = [](std::uint64_t v) { return v >= 1 && v <= kMaxReplayScreenSide; };
        if (!side(w) || !side(h)) return false;
        f.screenWidth = static_cast<int>(w);
        f.screenHeight = static_cast<int>(h);
    }
    if ((parts & kKeys) && !ReadKeys(r, in)) return false;
    if (parts & kMouse) FromBits(r.Varint(), in.mouse);
    if (parts & kPadButtons) FromBits(r.Varint(), in.padButtons);
    if (parts & kPadAxes) {
        const std::uint64_t mask = r.Varint();
        // Mask bits beyond the axis count are ignored here; floats stored for them would stay
        // unread and fail the atEnd() test.
        for (size_t i = 0; i < in.padAxes.size(); ++i)
            if (mask & (1ull << i)) in.padAxes[i] = r.Float();
    }
    if (parts & kPointer) in.pointer.x = r.Float(), in.pointer.y = r.Float();
    if (parts & kPointerDelta) in.pointerDelta.x = r.Float(), in.pointerDelta.y = r.Float();
    if ((parts & kTouches) && !ReadTouches(r, in)) return false;
    if ((parts & kAxes) && !ReadAxes(r, in)) return false;
    if ((parts & kButtons) && !ReadButtons(r, in)) return false;
    // One check for the reads above, which give zeros once the payload runs out. Leftover bytes
    // are refused too, and so is a dt that is NaN, infinite or negative.
    return r.ok() && r.atEnd() && std::isfinite(f.dt) && f.dt >= 0;
}

}  // namespace bladebolt
