#pragma once
// A replay file read whole: its header, and its records inflated into memory (an hour of play
// is a few megabytes). A file cut off anywhere still gives every whole record before the cut;
// `ending` says how the records end.
#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/ReplayFormat.h"

namespace bladebolt {

struct ReplayFile {
    enum class Ending { Complete, CutOff, Damaged };

    ReplayHeader header;
    std::vector<std::uint8_t> records;  // whole records only
    int frames = 0;                     // Frame records in `records`
    int checkpoints = 0;
    Ending ending = Ending::Complete;
    std::string damage;  // what is wrong, for an ending other than Complete
};

// False with `error` when the file cannot be read or is no replay (its header is unreadable).
// A damaged or cut-off stream is not an error: the records before it are kept.
bool LoadReplay(const std::string& path, ReplayFile& out, std::string& error);

// Splits the records of `data` at their boundaries: `tag` and `payload` for each whole record.
struct RecordView {
    RecordTag tag{};
    const std::uint8_t* payload = nullptr;
    size_t size = 0;
    size_t end = 0;  // offset just past the record
};
// The record at `offset`; false when none whole starts there.
bool ReadRecord(const std::vector<std::uint8_t>& data, size_t offset, RecordView& out);

}  // namespace bladebolt
