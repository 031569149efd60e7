#pragma once
// One frame of a replay: its time step, what happened before it from outside the game (clicks
// and ad answers from a script, the window's focus), the screen size and the input as the game
// read it. A record holds only what changed since the frame before.
#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/Bytes.h"
#include "engine/input/FrameInput.h"

namespace bladebolt {

struct ReplayEvent {
    enum class Kind : std::uint8_t { Click = 1, AdFill = 2, AdAnswer = 3, Focus = 4 };
    Kind kind = Kind::Click;
    std::string path;  // a click's control
    int value = 0;     // ad fill on (1) or off, engine::AdAnswer, focus gained (1) or lost
};

struct ReplayFrame {
    float dt = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<ReplayEvent> events;
    engine::FrameInput input;
};

// Appends the Frame record of `cur` against `prev` (the frame before, or a default frame).
void EncodeFrame(const ReplayFrame& prev, const ReplayFrame& cur, std::vector<std::uint8_t>& out);
// Puts the varint length of the payload that starts at `payloadStart` (and runs to the end of
// `out`) in front of it, making it a record.
void InsertLength(std::vector<std::uint8_t>& out, size_t payloadStart);
// Appends an Events record: what reached the game after the last frame.
void EncodeEvents(const std::vector<ReplayEvent>& events, std::vector<std::uint8_t>& out);
// Reads an Events record's payload into `events`. False when it is malformed.
bool DecodeEvents(ByteReader& in, std::vector<ReplayEvent>& events);
// Appends the End record of a run of `frames` frames.
void EncodeEnd(int frames, std::vector<std::uint8_t>& out);
// Reads a Frame record's payload into `frame`, which holds the frame before. False when the
// payload is malformed.
bool DecodeFrame(ByteReader& in, ReplayFrame& frame);

}  // namespace bladebolt
