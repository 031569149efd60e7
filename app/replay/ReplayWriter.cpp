/*
 * Turns batches of encoded records into compressed bytes on disk. Append, Flush and Finish all
 * work through Deflate, which empties zlib's output into the file one buffer at a time. Once Open
 * has succeeded, ok_ can only go from true to false, so a write that fails in Append still shows
 * in the next Flush or Finish.
 */
#include "app/replay/ReplayWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "app/replay/Bytes.h"
#include "app/replay/ReplayFormat.h"
#include "engine/core/FileWrite.h"

namespace bladebolt {

ReplayWriter::~ReplayWriter() {
    Finish();
}

bool ReplayWriter::Open(const std::string& path, const std::string& headerJson,
                        std::string& error) {
    file_ = engine::OpenOutputFile(path, engine::OutputMode::Truncate, "the replay", error);
    if (!file_) return false;
    std::vector<std::uint8_t> head(kReplayMagic, kReplayMagic + sizeof kReplayMagic);
    ByteWriter w(head);
    w.Fixed32(kReplayFormatVersion);
    w.Fixed32(static_cast<std::uint32_t>(headerJson.size()));
    head.insert(head.end(), headerJson.begin(), headerJson.end());
    // Covers the JSON alone, not the magic, version or length before it.
    w.Fixed32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(headerJson.data()),
                                               static_cast<uInt>(headerJson.size()))));
    // Without the flush, a short header could sit in stdio's buffer and a full disk go unnoticed
    // here.
    ok_ = std::fwrite(head.data(), 1, head.size(), file_) == head.size() && std::fflush(file_) == 0;
    if (!ok_) {
        // A full disk: no empty or headless file is left to be mistaken for a replay.
        error = fmt::format("cannot write the replay {}: {}", path, std::strerror(errno));
        std::fclose(file_);
        file_ = nullptr;
        std::remove(path.c_str());
        return false;
    }
    if (deflateInit(&zs_, Z_DEFAULT_COMPRESSION) != Z_OK) {
        error = "cannot start compressing";
        return ok_ = false;
    }
    streamOpen_ = true;
    return true;
}

void ReplayWriter::Append(const std::vector<std::uint8_t>& records) {
    if (!streamOpen_ || records.empty()) return;
    // zlib keeps this pointer, so Deflate must use up all input before returning: the recorder
    // clears the vector right afterwards.
    zs_.next_in = const_cast<Bytef*>(records.data());
    zs_.avail_in = static_cast<uInt>(records.size());
    Deflate(Z_NO_FLUSH);
}

bool ReplayWriter::Flush() {
    if (!streamOpen_) return ok_;
    Deflate(Z_SYNC_FLUSH);
    ok_ = ok_ && std::fflush(file_) == 0;
    return ok_;
}

bool ReplayWriter::Finish() {
    if (streamOpen_) {
        Deflate(Z_FINISH);
        deflateEnd(&zs_);
        streamOpen_ = false;
    }
    if (file_) {
        // fclose comes first in the test so that the file is closed even after an earlier failure.
        ok_ = (std::fclose(file_) == 0) && ok_;
        file_ = nullptr;
    }
    return ok_;
}

// Runs the compressor until it has taken all input (and, when flushing, given all output).
bool ReplayWriter::Deflate(int flush) {
    int rc = Z_OK;
    // A full buffer may mean more output is waiting: 150 KiB takes passes of 64, 64 and 22, and
    // the last, partly filled, ends the loop.
    do {
        zs_.next_out = out_.data();
        zs_.avail_out = static_cast<uInt>(out_.size());
        rc = deflate(&zs_, flush);
        const size_t have = out_.size() - zs_.avail_out;
        if (ok_ && have > 0) ok_ = std::fwrite(out_.data(), 1, have, file_) == have;
    } while (rc != Z_STREAM_ERROR &&
             (zs_.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END)));
    return ok_;
}

}  // namespace bladebolt
