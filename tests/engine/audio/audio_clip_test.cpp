/*
 * Builds WAV and Ogg Vorbis data in memory and checks that AudioClip loads it faithfully or
 * refuses it with a useful error. Tone supplies samples, EncodeWav16 and EncodeOgg wrap them in a
 * file format, and TempDir puts the bytes on disk for the tests that go through LoadFile. Other
 * tests hand bytes to LoadWav directly, after patching header fields at fixed offsets. In those
 * files the samples start at byte 44, so a change to the encoder's header layout would break the
 * patches.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/WavEncode.h"
#include "engine/core/Log.h"

#include <vorbis/vorbisenc.h>

namespace engine {
namespace {

// Samples are interleaved, one per channel for each frame. The channel number shifts the phase, so
// a stereo clip with its channels swapped or merged would not compare equal.
std::vector<std::int16_t> Tone(int frames, int channels) {
    std::vector<std::int16_t> out;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<std::int16_t>(8000 * std::sin(0.05 * i + c)));
    return out;
}

// The process id in the name keeps test processes that run at the same time apart. Two instances
// within one process would share the directory, and the first to be destroyed would empty it for
// both.
class TempDir {
  public:
    TempDir()
        : path_(std::filesystem::temp_directory_path() /
                ("bb_audio_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const auto file = path_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the path is returned. An existing file of that name is replaced.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

  private:
    std::filesystem::path path_;
};

TEST(AudioClip, WavRoundTripKeepsFormatAndSamples) {
    struct Case {
        int rate, channels, frames;
    };
    TempDir dir;
    for (const Case c : {Case{22050, 1, 2205}, Case{44100, 2, 11025}, Case{8000, 1, 1}}) {
        const auto samples = Tone(c.frames, c.channels);
        // The upper-case extension checks that the format is recognised regardless of case, and
        // the clip's name must come out without it.
        const std::string path = dir.Write("Tone.WAV", EncodeWav16(c.rate, c.channels, samples));
        const ClipLoad load = AudioClip::LoadFile(path);
        ASSERT_TRUE(load) << load.error;
        EXPECT_EQ(load.clip->name(), "Tone");
        EXPECT_EQ(load.clip->sampleRate(), c.rate);
        EXPECT_EQ(load.clip->channels(), c.channels);
        // samples() counts frames and not single values: the stereo case holds 22050 values but
        // 11025 samples, which is 0.25 s at 44100.
        EXPECT_EQ(load.clip->samples(), static_cast<std::size_t>(c.frames));
        EXPECT_FLOAT_EQ(load.clip->length(), static_cast<float>(c.frames) / c.rate);
        EXPECT_EQ(load.clip->data(), samples);
    }
}

TEST(AudioClip, EightBitWavIsConvertedToSixteen) {
    auto wav = EncodeWav16(11025, 1, std::vector<std::int16_t>(4, 0));
    // Rewrite as 8-bit unsigned: block align 1, 8 bits, four one-byte samples.
    wav[28] = 0x11;
    // The field is little-endian, so 0x11 followed by 0x2b reads as 0x2b11, which is 11025.
    wav[29] = 0x2b;
    wav[30] = 0;
    wav[31] = 0;  // byte rate 11025
    wav[32] = 1;
    wav[34] = 8;
    wav[40] = 4;
    wav[41] = 0;
    // This cuts off the 16-bit samples and keeps the 44-byte header, to which four one-byte
    // samples are added.
    wav.resize(44);
    // Eight-bit samples are unsigned with 0x80 as silence. They must come out as 0, a value near
    // the top, -32768 and 0 again.
    for (std::uint8_t b : {0x80, 0xff, 0x00, 0x80}) wav.push_back(b);
    // The RIFF size leaves out its own first 8 bytes: 48 - 8 = 40, which fits in the lowest byte
    // of the field.
    wav[4] = static_cast<std::uint8_t>(wav.size() - 8);
    const ClipLoad load = AudioClip::LoadWav("eight", wav);
    ASSERT_TRUE(load) << load.error;
    ASSERT_EQ(load.clip->samples(), 4u);
    EXPECT_EQ(load.clip->data()[0], 0);
    EXPECT_GT(load.clip->data()[1], 30000);
    EXPECT_EQ(load.clip->data()[2], -32768);
}

TEST(AudioClip, UnreadableFilesGiveAnErrorNamingThem) {
    TempDir dir;
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'};
    const std::string paths[] = {dir.Write("junk.wav", junk),
                                 dir.Write("junk.ogg", junk),
                                 dir.Write("song.mp3", junk),
                                 dir.Write("empty.wav", {}),
                                 "/nonexistent/missing.wav",
                                 dir.Write("cut.wav", [] {
                                     auto w =
                                         EncodeWav16(22050, 1, std::vector<std::int16_t>(100, 5));
                                     // 30 bytes end the file in the middle of the format chunk,
                                     // before its bit depth and the data chunk.
                                     w.resize(30);
                                     return w;
                                 }())};
    for (const std::string& path : paths) {
        const ClipLoad load = AudioClip::LoadFile(path);
        EXPECT_FALSE(load) << path;
        EXPECT_NE(load.error.find(path), std::string::npos) << load.error;
    }
}

// Sizes a WAV declares are checked against the file before anything is allocated or copied.
TEST(AudioClip, WavChunkSizesMustFitTheFile) {
    // Writes a data size of its own choosing over bytes 40 to 43, lowest byte first, while the
    // file really holds `actual` bytes. That count should be even, as it is halved into 16-bit
    // samples.
    auto withData = [](std::uint32_t declared, std::size_t actual) {
        auto w = EncodeWav16(22050, 1, std::vector<std::int16_t>(actual / 2, 5));
        for (int i = 0; i < 4; ++i) w[40 + i] = static_cast<std::uint8_t>(declared >> (8 * i));
        return w;
    };
    // IMA-ADPCM, mono: a format chunk of 20 bytes, blocks of `blockBytes` holding `perBlock`.
    auto adpcm = [](std::uint16_t blockBytes, std::uint16_t perBlock) {
        std::vector<std::uint8_t> w;
        auto bytes = [&w](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        auto tag = [&bytes](const char* t) {
            // The first character goes into the lowest byte, so writing the number low byte first
            // puts the letters in reading order. The casts to an unsigned byte keep a negative
            // char from spreading into the higher bits.
            bytes(std::uint32_t(std::uint8_t(t[0])) | std::uint32_t(std::uint8_t(t[1])) << 8 |
                      std::uint32_t(std::uint8_t(t[2])) << 16 |
                      std::uint32_t(std::uint8_t(t[3])) << 24,
                  4);
        };
        // The comma operator runs from left to right, so the fields land in file order. The RIFF
        // size adds up WAVE (4), the format chunk with its header (28), the data header (8) and
        // the data (256).
        tag("RIFF"), bytes(4 + 28 + 8 + 256, 4), tag("WAVE");
        tag("fmt "), bytes(20, 4), bytes(0x11, 2), bytes(1, 2), bytes(22050, 4);
        bytes(22050 / 2, 4), bytes(blockBytes, 2), bytes(4, 2), bytes(2, 2), bytes(perBlock, 2);
        tag("data"), bytes(256, 4);
        w.resize(w.size() + 256, 0);
        return w;
    };
    // Adding the 44 header bytes to 0xFFFFFFF0 in 32 bits would wrap round to 28 and seem to fit,
    // so this size also tests the arithmetic. 201 is one byte more than the file has.
    struct Case {
        std::vector<std::uint8_t> wav;
        const char* reason;
    } cases[] = {
        {withData(0xFFFFFFF0u, 200), "claims 4294967280 bytes where the file has 200 left"},
        {withData(201, 200), "claims 201 bytes"},
        {withData(0, 0), "no samples"},
        {adpcm(256, 0), "ADPCM blocks of 0 samples"},
        {adpcm(0, 505), "ADPCM blocks of 0 bytes"},
    };
    for (const Case& c : cases) {
        const ClipLoad load = AudioClip::LoadWav("odd", c.wav);
        EXPECT_FALSE(load) << c.reason;
        EXPECT_NE(load.error.find(c.reason), std::string::npos) << load.error;
    }
    EXPECT_TRUE(AudioClip::LoadWav("fine", withData(200, 200)));
    // 505 is the matching count for a mono block of 256 bytes: the 4-byte header holds one sample
    // and the other 252 bytes hold two each. These accepted files show that the refusals above
    // come from the altered fields.
    EXPECT_TRUE(AudioClip::LoadWav("fine ADPCM", adpcm(256, 505)));
}

TEST(AudioClip, FromSamplesRejectsBadFormats) {
    LogCapture log;
    Log::SetStderr(false);
    // The three refusals are a rate of 0, three channels, and three values that do not divide into
    // stereo frames.
    EXPECT_EQ(AudioClip::FromSamples("a", 0, 1, {1}), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("b", 22050, 3, {1, 2, 3}), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("c", 22050, 2, {1, 2, 3}), nullptr);
    Log::SetStderr(true);
    // The capture still sees the message while stderr output is off, and the message names the
    // clip.
    EXPECT_TRUE(log.Contains("'c'"));
    const auto ok = AudioClip::FromSamples("d", 22050, 2, {1, 2, 3, 4});
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->samples(), 2u);
}

// A real Vorbis stream, encoded here so no binary file lives in the repository.
std::vector<std::uint8_t> EncodeOgg(int rate, int channels, int frames) {
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.3f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);

    std::vector<std::uint8_t> out;
    ogg_page page;
    // The page points into memory that the stream reuses, so its bytes are copied before the next
    // page is requested.
    auto append = [&out, &page] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentPacket, codebooks;
    // A Vorbis stream opens with these three packets in this order. Flushing after them closes the
    // page, so the audio starts on a new one.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page)) append();

    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = 0.3f * std::sin(0.06f * i + c);
    vorbis_analysis_wrote(&dsp, frames);
    // Writing 0 frames marks the end of the input. Without it the encoder would keep waiting for
    // more and the last frames would not come out.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    // Blocks become packets and packets fill pages. A page is handed out when it is full enough,
    // so the flush after this loop collects what remains.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) append();
        }
    }
    while (ogg_stream_flush(&stream, &page)) append();
    // The block goes before the encoder state it was made from, and the info goes last because
    // that state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

TEST(AudioClip, OggLoadDecodesEveryFrame) {
    TempDir dir;
    for (int channels : {1, 2}) {
        const std::string path = dir.Write("music.ogg", EncodeOgg(22050, channels, 11025));
        const ClipLoad load = AudioClip::LoadFile(path);
        ASSERT_TRUE(load) << load.error;
        EXPECT_EQ(load.clip->name(), "music");
        EXPECT_EQ(load.clip->sampleRate(), 22050);
        EXPECT_EQ(load.clip->channels(), channels);
        // Vorbis works in blocks that need not end with the input, so an exact count shows that
        // the padding at the end is trimmed.
        EXPECT_EQ(load.clip->samples(), 11025u);
        // The decoded tone is there, not silence.
        const auto& d = load.clip->data();
        // The tone's amplitude of 0.3 is about 9800 in 16 bits, so 5000 leaves room for what lossy
        // coding changes.
        EXPECT_GT(*std::max_element(d.begin(), d.end()), 5000);
    }
}

}  // namespace
}  // namespace engine
