#pragma once
// Writes a replay file: the header at once, then records through one zlib stream. Flush() ends
// a chunk (a sync flush, written and flushed to the file), so whatever happens to the process
// afterwards, the file holds every record appended before it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

namespace bladebolt {

class ReplayWriter {
  public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates `path` (replacing a file there) and writes the header. False with `error`.
    bool Open(const std::string& path, const std::string& headerJson, std::string& error);
    void Append(const std::vector<std::uint8_t>& records);
    // Ends the chunk. False once writing has failed (the disk is full, ...).
    bool Flush();
    // Ends the stream and closes the file.
    bool Finish();
    bool ok() const { return ok_; }

  private:
    bool Deflate(int flush);

    std::FILE* file_ = nullptr;
    z_stream zs_{};
    bool streamOpen_ = false;
    bool ok_ = true;
    std::vector<std::uint8_t> out_ = std::vector<std::uint8_t>(64 * 1024);
};

}  // namespace bladebolt
