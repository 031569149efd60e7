// OGG Vorbis decoding from memory through vorbisfile's callback interface.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

std::size_t Read(void* out, std::size_t size, std::size_t count, void* source) {
    auto* stream = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const std::size_t left = stream->bytes.size() - stream->position;
    const std::size_t items = std::min(count, left / size);
    std::memcpy(out, stream->bytes.data() + stream->position, items * size);
    stream->position += items * size;
    return items;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(stream->bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(stream->position);
    if (whence == SEEK_END) base = size;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    stream->position = static_cast<std::size_t>(target);
    return 0;
}

long Tell(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->position);
}

const char* OpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not Vorbis data";
        case OV_EVERSION:
            return "Vorbis version mismatch";
        case OV_EBADHEADER:
            return "invalid Vorbis header";
        case OV_EREAD:
            return "read error";
        default:
            return "cannot open stream";
    }
}

// Ten minutes of 48 kHz stereo: no sound of the game comes near it, and a stream claiming more
// (or decoding to more) is refused before it can take the memory.
constexpr std::int64_t kMaxSamples = std::int64_t{48000} * 2 * 600;

// Decodes every packet; false if the stream is corrupt or longer than any sound may be.
bool DecodeAll(OggVorbis_File& file, std::vector<std::int16_t>& out) {
    constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
    char chunk[8192];
    int section = 0;
    for (;;) {
        const long got = ov_read(&file, chunk, sizeof chunk, kBigEndian, 2, 1, &section);
        if (got == 0) return true;
        if (got == OV_HOLE) continue;  // a gap in the data; keep what follows
        if (got < 0) return false;
        const std::size_t first = out.size();
        if (static_cast<std::int64_t>(first) + got / 2 > kMaxSamples) return false;
        out.resize(first + static_cast<std::size_t>(got) / sizeof(std::int16_t));
        std::memcpy(out.data() + first, chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace

ClipLoad AudioClip::LoadOgg(std::string name, std::span<const std::uint8_t> bytes) {
    auto fail = [&name](const char* what) {
        return ClipLoad{nullptr, "cannot read OGG '" + name + "': " + what};
    };
    MemoryStream stream{bytes};
    OggVorbis_File file;
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    const int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
    if (opened != 0) return fail(OpenError(opened));

    const vorbis_info* info = ov_info(&file, -1);
    const int rate = info ? static_cast<int>(info->rate) : 0;
    const int channels = info ? info->channels : 0;
    std::vector<std::int16_t> data;
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    // The header's length is only a claim: reserved up to what the limit allows.
    if (frames > 0 && channels > 0 && frames <= kMaxSamples / channels)
        data.reserve(static_cast<std::size_t>(frames * channels));
    const bool decoded = (channels == 1 || channels == 2) && DecodeAll(file, data);
    ov_clear(&file);
    if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
    if (!decoded) return fail("corrupt stream");
    data.resize(data.size() - data.size() % static_cast<std::size_t>(channels));
    ClipLoad failed = fail("bad format");
    auto clip = FromSamples(std::move(name), rate, channels, std::move(data));
    return clip ? ClipLoad{clip, {}} : failed;
}

}  // namespace engine
