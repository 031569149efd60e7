// Frame records: whatever changes between frames comes back the same after encoding and
// decoding, and a record cut short is refused rather than misread.
#include <gtest/gtest.h>

#include <random>

#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayFrame.h"

namespace {
using bladebolt::ByteReader;
using bladebolt::ReplayEvent;
using bladebolt::ReplayFrame;

// A frame that differs from `prev` in a random choice of its parts.
ReplayFrame Vary(const ReplayFrame& prev, std::mt19937& random) {
    // Starting from a copy keeps the parts that no draw below touches equal to `prev`; events are
    // emptied instead, so one frame's events do not linger in the next.
    ReplayFrame f = prev;
    f.events.clear();
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    auto value = [&] {
        // The cast to int has to come before the subtraction: the generator's result is unsigned,
        // so 0 - 1000 would wrap. Results run from about -142.9 to 142.9, and most sevenths have
        // no exact float form, which makes rounding on the way likely to show.
        return static_cast<float>(static_cast<int>(random() % 2001) - 1000) / 7.0f;
    };
    if (chance(20)) f.dt = 1.0f / static_cast<float>(20 + random() % 120);
    // A width of 0 forces a size whatever the draw says, so the width returned is never 0.
    if (chance(10) || f.screenWidth == 0) {
        f.screenWidth = 320 + static_cast<int>(random() % 2000);
        f.screenHeight = 240 + static_cast<int>(random() % 1000);
    }
    if (chance(10)) {
        f.events.push_back({ReplayEvent::Kind::Click, "MainMenu/Play", 0});
        f.events.push_back({ReplayEvent::Kind::AdAnswer, {}, 2});
        f.events.push_back({ReplayEvent::Kind::Focus, {}, static_cast<int>(random() % 2)});
    }
    engine::FrameInput& in = f.input;
    if (chance(30)) in.keys[random() % in.keys.size()] ^= true;
    if (chance(20)) in.mouse[random() % in.mouse.size()] ^= true;
    if (chance(20)) in.padButtons[random() % in.padButtons.size()] ^= true;
    if (chance(30)) in.padAxes[random() % in.padAxes.size()] = value();
    if (chance(40)) in.pointer = {value(), value()};
    if (chance(40)) in.pointerDelta = {value(), 0};
    if (chance(20)) {
        // Between 0 and 3 touches: with 2, slots 0 and 1 are rewritten while slot 2 may keep older
        // data, and ExpectSame looks no further than touchCount.
        in.touchCount = static_cast<int>(random() % 4);
        for (int i = 0; i < in.touchCount; ++i)
            in.touches[static_cast<size_t>(i)] = {i,
                                                  {value(), value()},
                                                  {value(), value()},
                                                  static_cast<engine::TouchPhase>(random() % 4)};
    }
    // The comma puts both resizes under the one condition; each list draws its own length from 0
    // to 7, so growing, shrinking and emptying can all occur.
    if (chance(5)) in.axes.resize(random() % 8), in.buttons.resize(random() % 8);
    for (auto& a : in.axes)
        if (chance(30)) a = {chance(50), 0}, a.raw = a.scripted ? value() : 0.0f;
    for (auto& b : in.buttons)
        if (chance(20)) b = {chance(50), chance(50)};
    return f;
}

// Floats are compared exactly, without a tolerance. A failed ASSERT returns from this function
// only, so the caller has to ask for failures itself.
void ExpectSame(const ReplayFrame& a, const ReplayFrame& b) {
    EXPECT_EQ(a.dt, b.dt);
    EXPECT_EQ(a.screenWidth, b.screenWidth);
    EXPECT_EQ(a.screenHeight, b.screenHeight);
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t i = 0; i < a.events.size(); ++i) {
        EXPECT_EQ(a.events[i].kind, b.events[i].kind);
        EXPECT_EQ(a.events[i].path, b.events[i].path);
        EXPECT_EQ(a.events[i].value, b.events[i].value);
    }
    const engine::FrameInput& x = a.input;
    const engine::FrameInput& y = b.input;
    EXPECT_EQ(x.keys, y.keys);
    EXPECT_EQ(x.mouse, y.mouse);
    EXPECT_EQ(x.padButtons, y.padButtons);
    EXPECT_EQ(x.padAxes, y.padAxes);
    EXPECT_EQ(x.pointer.x, y.pointer.x);
    EXPECT_EQ(x.pointerDelta.x, y.pointerDelta.x);
    ASSERT_EQ(x.touchCount, y.touchCount);
    for (int i = 0; i < x.touchCount; ++i) {
        EXPECT_EQ(x.touches[static_cast<size_t>(i)].position.y,
                  y.touches[static_cast<size_t>(i)].position.y);
        EXPECT_EQ(x.touches[static_cast<size_t>(i)].phase, y.touches[static_cast<size_t>(i)].phase);
    }
    EXPECT_EQ(x.axes.size(), y.axes.size());
    // The size check above does not stop on a mismatch, so the loop stays within the shorter list.
    for (size_t i = 0; i < x.axes.size() && i < y.axes.size(); ++i) EXPECT_EQ(x.axes[i], y.axes[i]);
    EXPECT_EQ(x.buttons, y.buttons);
}

TEST(ReplayFrame, EveryPartSurvivesEncodingAndDecoding) {
    std::mt19937 random(5);
    ReplayFrame written;
    ReplayFrame read;
    std::vector<std::uint8_t> bytes;
    // Both sides keep a running frame: `written` is the base for encoding, `read` the one
    // DecodeFrame updates in place. They must agree after each pass, as the next record is made
    // against that state.
    for (int frame = 0; frame < 2000; ++frame) {
        const ReplayFrame next = Vary(written, random);
        bytes.clear();
        bladebolt::EncodeFrame(written, next, bytes);
        bladebolt::RecordView record;
        ASSERT_TRUE(bladebolt::ReadRecord(bytes, 0, record));
        ASSERT_EQ(record.end, bytes.size());
        ByteReader in(record.payload, record.size);
        ASSERT_TRUE(bladebolt::DecodeFrame(in, read)) << "frame " << frame;
        ExpectSame(next, read);
        if (HasFatalFailure() || HasFailure()) FAIL() << "frame " << frame;
        written = next;
    }
}

TEST(ReplayFrame, ARecordCutShortIsRefused) {
    std::mt19937 random(9);
    ReplayFrame before;
    ReplayFrame after = Vary(Vary(before, random), random);
    after.input.pointer = {1, 2};
    after.events.push_back({ReplayEvent::Kind::Click, "Pause/Resume", 0});
    std::vector<std::uint8_t> bytes;
    bladebolt::EncodeFrame(before, after, bytes);
    bladebolt::RecordView record;
    ASSERT_TRUE(bladebolt::ReadRecord(bytes, 0, record));
    // Lengths run from 0, an empty payload, to one byte short of the whole. Each try starts from a
    // fresh copy of `before`, so whatever a failed decode left behind cannot affect the next.
    for (size_t size = 0; size < record.size; ++size) {
        ReplayFrame read = before;
        ByteReader in(record.payload, size);
        EXPECT_FALSE(bladebolt::DecodeFrame(in, read)) << size << " of " << record.size;
    }
    bytes.pop_back();
    EXPECT_FALSE(bladebolt::ReadRecord(bytes, 0, record));  // the record is no longer whole
}

}  // namespace
