#include "app/replay/ReplayFile.h"

#include <cstring>
#include <span>

#include <fmt/format.h>
#include <zlib.h>

#include "app/replay/Bytes.h"
#include "app/replay/ReplayFrame.h"
#include "engine/core/FileRead.h"

namespace bladebolt {
namespace {

constexpr size_t kHeadBytes = sizeof kReplayMagic + 8;  // magic, format version, header length

// The header and every record a run may hold, with room for the compressor's block overhead.
constexpr size_t kMaxReplayFileBytes =
    kHeadBytes + kMaxReplayHeaderBytes + 4 + kMaxReplayRecordBytes + (kMaxReplayRecordBytes >> 4);

// Regular files only and capped: a FIFO must not hang the start, nor /dev/zero fill the memory.
bool ReadAll(const std::string& path, std::string& out, std::string& error) {
    const engine::FileReadStatus st = engine::ReadWholeFile(path, kMaxReplayFileBytes, out);
    if (st == engine::FileReadStatus::Ok) return true;
    error = "cannot read " + path + ": it " + engine::Describe(st);
    return false;
}

// Inflates as far as the data goes. A stream that stops early, or turns to garbage, keeps what
// came before.
void Inflate(const std::uint8_t* data, size_t size, ReplayFile& out) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        out.ending = ReplayFile::Ending::Damaged;
        out.damage = "cannot start decompressing";
        return;
    }
    // zlib declares its input pointer non-const by default, though inflate does not write through
    // it.
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    std::vector<std::uint8_t> chunk(256 * 1024);
    int rc = Z_OK;
    // Each round offers an empty chunk for output, so Z_BUF_ERROR here means that the input ran
    // out before the stream's end.
    while (rc == Z_OK) {
        zs.next_out = chunk.data();
        zs.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        // Appended before rc is judged, so the bytes produced ahead of a fault are kept.
        out.records.insert(out.records.end(), chunk.data(),
                           chunk.data() + (chunk.size() - zs.avail_out));
        // Tested after each chunk, so the records pass the limit by at most 256 KiB before
        // inflating stops.
        if (out.records.size() > kMaxReplayRecordBytes) {
            inflateEnd(&zs);
            out.ending = ReplayFile::Ending::Damaged;
            out.damage = "the records are larger than any run's";
            return;
        }
    }
    inflateEnd(&zs);
    if (rc == Z_STREAM_END) return;
    out.ending = rc == Z_BUF_ERROR ? ReplayFile::Ending::CutOff : ReplayFile::Ending::Damaged;
    out.damage = rc == Z_BUF_ERROR ? "the file is cut off"
                                   : fmt::format("the compressed data is damaged ({})",
                                                 zs.msg ? zs.msg : "zlib error");
}

// Keeps the whole records, counting frames; a cut-off or damaged record ends them. Returns what
// makes the file no recording of ours (a time step off the recorded rate, frames without a
// checkpoint for longer than the recorder leaves them), or "".
std::string KeepWholeRecords(ReplayFile& out) {
    size_t offset = 0;
    RecordView r;
    bool ended = false;
    bool readable = true;  // frames decode so far; the player reports the first that does not
    ReplayFrame frame;
    int unchecked = 0;  // frames since the last checkpoint
    while (!ended && ReadRecord(out.records, offset, r)) {
        if (r.tag == RecordTag::Frame) {
            ++out.frames;
            ByteReader in(r.payload, r.size);
            readable = readable && DecodeFrame(in, frame);
            if (readable && !StepFits(out.header, frame.dt))
                return fmt::format("frame {} steps {} s, off the recorded rate", out.frames,
                                   frame.dt);
            if (++unchecked > kMaxFramesWithoutCheckpoint)
                return fmt::format("frames {} to {} have no checkpoint", out.frames - unchecked + 1,
                                   out.frames);
        }
        if (r.tag == RecordTag::Checkpoint) ++out.checkpoints, unchecked = 0;
        ended = r.tag == RecordTag::End;
        offset = r.end;
    }
    if (ended && unchecked > 0)
        return fmt::format("the last {} frames have no checkpoint", unchecked);
    if (offset < out.records.size() && out.ending == ReplayFile::Ending::Complete) {
        out.ending = ended ? ReplayFile::Ending::Damaged : ReplayFile::Ending::CutOff;
        out.damage = ended ? "data after the end" : "the last record is cut off";
    }
    if (!ended && out.ending == ReplayFile::Ending::Complete) {
        out.ending = ReplayFile::Ending::CutOff;
        out.damage = "the file ends before the run did";
    }
    out.records.resize(offset);
    return {};
}

}  // namespace

// The payload points into `data` and is valid until that vector changes. Unknown tags are returned
// too, so callers can step over them. A record at offset 10 with a one-byte length of 3 has its
// payload at 12 and its end at 15.
bool ReadRecord(const std::vector<std::uint8_t>& data, size_t offset, RecordView& out) {
    if (offset >= data.size()) return false;
    ByteReader r(data.data() + offset, data.size() - offset);
    out.tag = static_cast<RecordTag>(r.Byte());
    const std::uint64_t size = r.Varint();
    if (!r.ok() || size > r.left()) return false;
    out.payload = r.position();
    out.size = static_cast<size_t>(size);
    out.end = static_cast<size_t>(r.position() - data.data()) + out.size;
    return true;
}

bool LoadReplay(const std::string& path, ReplayFile& out, std::string& error) {
    std::string file;
    if (!ReadAll(path, file, error)) return false;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(file.data()),
                                             file.size());
    if (data.size() < kHeadBytes || std::memcmp(data.data(), kReplayMagic, sizeof kReplayMagic)) {
        error = path + ": not a replay file";
        return false;
    }
    ByteReader r(data.data() + sizeof kReplayMagic, data.size() - sizeof kReplayMagic);
    const std::uint32_t version = r.Fixed32();
    if (version != kReplayFormatVersion) {
        error = fmt::format("{}: replay format {}, this game reads format {}", path, version,
                            kReplayFormatVersion);
        return false;
    }
    const std::uint32_t length = r.Fixed32();
    if (length > kMaxReplayHeaderBytes || length + 4 > r.left()) {
        error = path + ": the replay's header is cut off";
        return false;
    }
    const std::string json(reinterpret_cast<const char*>(r.position()), length);
    r.Skip(length);
    const std::uint32_t crc = r.Fixed32();
    if (crc != crc32(0, reinterpret_cast<const Bytef*>(json.data()), length)) {
        error = path + ": the replay's header is damaged";
        return false;
    }
    if (!DecodeHeader(json, out.header, error)) {
        error = path + ": " + error;
        return false;
    }
    Inflate(r.position(), r.left(), out);
    if (const std::string refused = KeepWholeRecords(out); !refused.empty()) {
        error = fmt::format("{}: not a recording of this game: {}", path, refused);
        return false;
    }
    return true;
}

}  // namespace bladebolt
