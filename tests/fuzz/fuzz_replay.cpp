// Replay reader fuzzing. An input is a replay's header (its JSON text), a 0 byte, then its records
// uncompressed; the harness wraps them in a real file (magic, format, the header's checksum, one
// zlib stream), so mutations reach the header's values and the records behind the checksums. An
// input that starts with the magic is taken as a whole file instead. A file that loads is walked
// as the player walks it. A refusal must say why; anything else is a fault.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/replay/Bytes.h"
#include "app/replay/ReplayCheckpoint.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayFrame.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;
using namespace bladebolt;

namespace {

void Fixed32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

std::string Wrap(const std::uint8_t* data, std::size_t size) {
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t jsonSize = zero ? static_cast<std::size_t>(zero - data) : size;
    std::string out(kReplayMagic, sizeof kReplayMagic);
    Fixed32(out, kReplayFormatVersion);
    Fixed32(out, static_cast<std::uint32_t>(jsonSize));
    out.append(reinterpret_cast<const char*>(data), jsonSize);
    Fixed32(out, static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(jsonSize))));
    const std::uint8_t* records = zero ? zero + 1 : data + size;
    const std::size_t recordsSize = static_cast<std::size_t>(data + size - records);
    uLongf packed = compressBound(static_cast<uLong>(recordsSize));
    std::vector<Bytef> buffer(packed);
    if (compress(buffer.data(), &packed, records, static_cast<uLong>(recordsSize)) != Z_OK)
        std::abort();
    out.append(reinterpret_cast<const char*>(buffer.data()), packed);
    return out;
}

// What the player does with a loaded file's records, frame by frame.
void Walk(const ReplayFile& file) {
    ReplayFrame frame;
    FlatState state;
    std::vector<ReplayEvent> events;
    RecordView r;
    int frames = 0;
    for (std::size_t at = 0; ReadRecord(file.records, at, r); at = r.end) {
        ByteReader in(r.payload, r.size);
        Checkpoint c;
        if (r.tag == RecordTag::Frame && !DecodeFrame(in, frame)) return;
        if (r.tag == RecordTag::Frame) ++frames;
        if (r.tag == RecordTag::Checkpoint && !DecodeCheckpoint(in, c, state)) return;
        if (r.tag == RecordTag::Events && !DecodeEvents(in, events)) return;
    }
    if (frames != file.frames) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::test::ScratchDir scratch("bb-fuzz-replay");  // gone at exit
    const fs::path path = scratch / "fuzz.bbreplay";
    const bool whole = size >= sizeof kReplayMagic && !std::memcmp(data, kReplayMagic, 8);
    const std::string bytes =
        whole ? std::string(reinterpret_cast<const char*>(data), size) : Wrap(data, size);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ReplayFile file;
    std::string error;
    if (!LoadReplay(path.string(), file, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    Walk(file);
    return 0;
}
