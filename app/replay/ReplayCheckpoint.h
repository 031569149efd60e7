#pragma once
// Checkpoints: the state hash every so many frames, with the state dump's members that changed
// since the checkpoint before, so a player that finds another hash can show what differs.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/replay/Bytes.h"

namespace engine {
class StateDump;
}

namespace bladebolt {

// The state dump as dotted path -> compact JSON of each leaf ("hero.health" -> "80").
using FlatState = std::map<std::string, std::string>;
void FlattenState(const engine::StateDump& dump, FlatState& out);

struct Checkpoint {
    int frame = 0;
    std::string hash;
    std::uint32_t crc = 0;  // of the records since the checkpoint before
};

// Appends a Checkpoint record; `before` is the state of the checkpoint before (empty at first).
void EncodeCheckpoint(const Checkpoint& c, const FlatState& before, const FlatState& now,
                      std::vector<std::uint8_t>& out);
// Reads a Checkpoint record's payload, bringing `state` (the checkpoint before) up to it.
bool DecodeCheckpoint(ByteReader& in, Checkpoint& c, FlatState& state);

// The members that differ, one line each, at most `maxLines` of them.
std::string DiffStates(const FlatState& recorded, const FlatState& replayed, int maxLines);

}  // namespace bladebolt
