#pragma once
// A replay file: an uncompressed header (magic, format version, the run's facts as JSON, their
// CRC-32), then one zlib stream of records. Each record is a tag byte, its payload's length
// (varint) and the payload, so a reader can skip what it does not know and tell a whole record
// from a cut-off one. The stream is flushed after every checkpoint, so a file whose writer died
// still holds every frame up to the last flush.
//
//   Frame       per frame: what changed since the frame before (see ReplayFrame.h)
//   Checkpoint  every kCheckpointFrames frames and after the last: the frame, the state hash,
//               the CRC-32 of the records since the previous checkpoint, and the state dump's
//               members that changed (path and value), so a mismatch can show both dumps
//   Events      what reached the game after its last frame (a script's last click), once
//   End         the number of frames, once the run has ended normally
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/render/Screen.h"

namespace bladebolt {

inline constexpr char kReplayMagic[8] = {'B', 'B', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr std::uint32_t kReplayFormatVersion = 1;
inline constexpr int kCheckpointFrames = 60;
// A header longer than this is not one of ours.
inline constexpr std::uint32_t kMaxReplayHeaderBytes = 1u << 20;
// Records take a few megabytes an hour; more than this is not a run but a decompression bomb.
inline constexpr size_t kMaxReplayRecordBytes = size_t{256} << 20;
// Screen sides a replay may ask for, in pixels: any the game may run with.
inline constexpr int kMaxReplayScreenSide = engine::kMaxScreenSide;
// Frames between two checkpoints: the recorder writes one every kCheckpointFrames frames and one
// after the last, so a longer stretch without one is not a recording of ours.
inline constexpr int kMaxFramesWithoutCheckpoint = kCheckpointFrames;

enum class RecordTag : std::uint8_t { Frame = 1, Checkpoint = 2, End = 3, Events = 4 };

// What a replay needs to start the same run: who made it, from what content, and the options
// and saved settings the run began with.
struct ReplayHeader {
    std::string gameVersion;
    std::string contentChecksum;
    std::string recordedAt;  // UTC, ISO 8601
    std::string backend;     // "headless" or "desktop"
    std::uint32_t seed = 0;
    std::string stage;
    std::string hero;
    bool touch = false;
    bool autoplay = false;
    bool scripted = false;  // the run was driven by an automation script
    int screenWidth = 0;
    int screenHeight = 0;
    // The time step of every frame when the run stepped fixed frames (headless, --fixed-step, a
    // capture), in seconds; 0 when the frames were timed as they came (then each is at most
    // kMaxReplayStep, the runtime's longest step).
    float step = 0;
    // The preference store at the start: saved settings and campaign shape the run.
    std::map<std::string, std::int32_t> prefInts;
    std::map<std::string, float> prefFloats;
    std::map<std::string, std::string> prefStrings;
};

// The longest step the runtime takes (Time's maximumDeltaTime): a longer one is cut to it.
inline constexpr float kMaxReplayStep = 1.0f / 3.0f;

// Whether a frame's time step fits the recorded rate.
bool StepFits(const ReplayHeader& header, float dt);

std::string EncodeHeader(const ReplayHeader& header);
// False with `error` when `json` is not a header.
bool DecodeHeader(const std::string& json, ReplayHeader& header, std::string& error);

}  // namespace bladebolt
