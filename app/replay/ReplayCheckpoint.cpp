/*
 * Stores a state as its differences from the checkpoint before, and lists how two states differ.
 * EncodeCheckpoint writes the changed and new members, then the paths that vanished;
 * DecodeCheckpoint applies both to the caller's state in place. Checkpoints must therefore be
 * decoded in the order written, starting from an empty state.
 */
#include "app/replay/ReplayCheckpoint.h"

#include <fmt/format.h>

#include "app/replay/ReplayFormat.h"
#include "app/replay/ReplayFrame.h"

namespace bladebolt {

void EncodeCheckpoint(const Checkpoint& c, const FlatState& before, const FlatState& now,
                      std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(RecordTag::Checkpoint));
    const size_t payloadStart = out.size();
    ByteWriter w(out);
    w.Varint(static_cast<std::uint64_t>(c.frame));
    w.String(c.hash);
    w.Fixed32(c.crc);
    // Counted in a pass of its own because the count precedes the entries; this test and the skip
    // in the writing loop must stay opposites.
    std::uint64_t changed = 0, removed = 0;
    for (const auto& [path, value] : now) {
        auto it = before.find(path);
        changed += it == before.end() || it->second != value;
    }
    for (const auto& [path, value] : before) removed += !now.contains(path);
    w.Varint(changed);
    for (const auto& [path, value] : now) {
        auto it = before.find(path);
        if (it != before.end() && it->second == value) continue;
        w.String(path);
        w.String(value);
    }
    w.Varint(removed);
    for (const auto& [path, value] : before)
        if (!now.contains(path)) w.String(path);
    InsertLength(out, payloadStart);
}

// After false, `state` may be partly updated and no longer matches a checkpoint.
bool DecodeCheckpoint(ByteReader& r, Checkpoint& c, FlatState& state) {
    c.frame = static_cast<int>(r.Varint());
    c.hash = r.String();
    c.crc = r.Fixed32();
    const std::uint64_t changed = r.Varint();
    for (std::uint64_t i = 0; i < changed && r.ok(); ++i) {
        std::string path = r.String();
        // The path needs its own statement above: an assignment evaluates its right side first,
        // which would read the value before the path.
        state[std::move(path)] = r.String();
    }
    const std::uint64_t removed = r.Varint();
    for (std::uint64_t i = 0; i < removed && r.ok(); ++i) state.erase(r.String());
    return r.ok() && r.atEnd();
}

std::string DiffStates(const FlatState& recorded, const FlatState& replayed, int maxLines) {
    std::string out;
    int lines = 0, more = 0;
    auto line = [&](const std::string& path, const std::string& a, const std::string& b) {
        if (path == "hash") return;
        // With maxLines 2 and five differences, two are printed and `more` ends at 3.
        if (lines++ >= maxLines) {
            ++more;
            return;
        }
        out += fmt::format("  {}: recorded {}, replayed {}\n", path, a, b);
    };
    static const std::string kNone = "(none)";
    for (const auto& [path, value] : recorded) {
        auto it = replayed.find(path);
        if (it == replayed.end())
            line(path, value, kNone);
        else if (it->second != value)
            line(path, value, it->second);
    }
    // The first loop covered the recorded paths, so this one adds just those found in the replay
    // alone, and no path appears twice.
    for (const auto& [path, value] : replayed)
        if (!recorded.contains(path)) line(path, kNone, value);
    if (more > 0) out += fmt::format("  ... and {} more\n", more);
    return out;
}

}  // namespace bladebolt
