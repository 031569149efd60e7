// Films the game through the built program (SDL's offscreen driver without a display) and reads
// the file back with FFmpeg's own demuxer and decoders.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// The starting values make the first packet win both comparisons in ReadBack: any real time is
// below 1e9. With no packets that sentinel is still in place, so seconds() answers 0 instead of
// the difference.
struct StreamFacts {
    bool present = false;
    std::string codec;
    int packets = 0;
    double start = 1e9, end = 0;  // the first packet's time, the last one's end
    double seconds() const { return packets > 0 ? end - start : 0; }
    float peak = 0;  // sound only: the loudest decoded sample
};

// A file that cannot be opened leaves this at its defaults, so the tests see absent streams and
// zero sizes, not an error.
struct VideoFacts {
    StreamFacts video, audio;
    int width = 0, height = 0;
    double containerSeconds = 0;
};

// Everything but the sound's peak comes from the packets; the peak needs the samples.
float Peak(const AVFrame* f) {
    float peak = 0;
    const int channels = f->ch_layout.nb_channels;
    // Planar sound keeps one plane per channel, interleaved sound a single plane with the channels
    // mixed. For 960 stereo samples that is two passes of 960 or one pass of 1920.
    const bool planar = av_sample_fmt_is_planar(AVSampleFormat(f->format));
    for (int p = 0; p < (planar ? channels : 1); ++p) {
        const int n = f->nb_samples * (planar ? 1 : channels);
        for (int i = 0; i < n; ++i) {
            // Float samples are taken as they are, and 16-bit ones divided by 32768 to land in the
            // same -1 to 1 range. A format outside these four leaves v at 0 and so counts as
            // silence.
            float v = 0;
            if (f->format == AV_SAMPLE_FMT_FLTP || f->format == AV_SAMPLE_FMT_FLT)
                v = reinterpret_cast<const float*>(f->data[p])[i];
            else if (f->format == AV_SAMPLE_FMT_S16P || f->format == AV_SAMPLE_FMT_S16)
                v = reinterpret_cast<const int16_t*>(f->data[p])[i] / 32768.0f;
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}

VideoFacts ReadBack(const fs::path& file) {
    VideoFacts facts;
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) return facts;
    avformat_find_stream_info(fmt, nullptr);
    // FFmpeg counts this duration in AV_TIME_BASE units, millionths of a second: 3000000 becomes
    // 3.0. An unknown duration is a negative marker, which the test for > 0 turns into 0.
    facts.containerSeconds = fmt->duration > 0 ? double(fmt->duration) / AV_TIME_BASE : 0;
    AVCodecContext* decoder = nullptr;
    int audioIndex = -1;
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVCodecParameters* par = fmt->streams[i]->codecpar;
        // Whatever is not video is booked as audio, which fits files with one stream of each.
        StreamFacts& s = par->codec_type == AVMEDIA_TYPE_VIDEO ? facts.video : facts.audio;
        s.present = true;
        s.codec = avcodec_get_name(par->codec_id);
        if (par->codec_type == AVMEDIA_TYPE_VIDEO)
            facts.width = par->width, facts.height = par->height;
        if (par->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        // Without a sound stream the index stays -1, which matches no packet, so the null decoder
        // is never fed.
        audioIndex = int(i);
        decoder = avcodec_alloc_context3(avcodec_find_decoder(par->codec_id));
        avcodec_parameters_to_context(decoder, par);
        avcodec_open2(decoder, decoder->codec, nullptr);
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(fmt, packet) >= 0) {
        const AVStream* st = fmt->streams[packet->stream_index];
        StreamFacts& s = packet->stream_index == audioIndex ? facts.audio : facts.video;
        ++s.packets;
        // Packet times are ticks of the stream's own time base: with a base of 1/1000, a pts of
        // 500 is 0.5 s.
        const double at = double(packet->pts) * av_q2d(st->time_base);
        // Packets are stored in decoding order, which can differ from display order, so the span
        // is found by min and max and not from the first and last packet read.
        s.start = std::min(s.start, at);
        s.end = std::max(s.end, at + double(packet->duration) * av_q2d(st->time_base));
        // One packet can yield no frame or several, so the inner loop drains the decoder until it
        // has nothing more to give.
        if (packet->stream_index == audioIndex && avcodec_send_packet(decoder, packet) >= 0)
            while (avcodec_receive_frame(decoder, frame) >= 0)
                facts.audio.peak = std::max(facts.audio.peak, Peak(frame));
        // Each av_read_frame hands over a reference to the packet's data; it must be dropped
        // before the packet is reused.
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&fmt);
    return facts;
}

class Capture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests that run side by side out of each other's
        // folders. Leftovers under the same name are cleared first.
        dir_ = fs::temp_directory_path() /
               ("bladebolt-capture-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The program's exit code; what it printed in err_.
    int Run(const std::string& args) {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as no display. The assignment goes before the command, so it
        // holds for the child process only.
        const std::string driver = display && *display ? "" : "SDL_VIDEODRIVER=offscreen ";
        // The paths built here are quoted for the shell, but args is pasted in as it is: callers
        // must quote their own file names.
        const std::string cmd = driver + "'" + BB_BLADEBOLT_BIN + "' --data-dir '" +
                                (dir_ / "data").string() + "' " + args + " >'" +
                                (dir_ / "err").string() + "' 2>&1 </dev/null";
        // std::system returns a wait status, not an exit code, hence the macros. An abnormal end
        // becomes -1, which equals none of the codes the tests expect.
        const int status = std::system(cmd.c_str());
        std::stringstream text;
        text << std::ifstream(dir_ / "err").rdbuf();
        err_ = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    std::string err_;
};

// A stage played by the bot, filmed: every frame there, the stated length, the game's sound in it.
TEST_F(Capture, FilmsAStageWithItsSound) {
    struct Case {
        const char* file;
        const char* options;
        int frames;
        const char* videoCodec;
        const char* audioCodec;
        int width, height;
    };
    // The frame counts follow from length times rate: 10 s at 30 a second is 300, 3 s at 60 is
    // 180.
    const Case cases[] = {
        {"run.webm", "--seconds 10", 300, "vp9", "opus", 640, 360},
        {"run.mp4", "--seconds 3 --capture-fps 60", 180, "h264", "aac", 640, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = dir_ / c.file;
        ASSERT_EQ(Run(std::string("--window 640x360 --stage stage1 --autoplay --seed 3 ") +
                      c.options + " --capture '" + file.string() + "'"),
                  0)
            << err_;
        EXPECT_NE(err_.find("written to"), std::string::npos) << err_;
        const VideoFacts f = ReadBack(file);
        // The rate is told from the frame count, so 300 means 30 a second and any other count 60.
        // A new case at another rate needs this line changed as well.
        const double seconds = double(c.frames) / (c.frames == 300 ? 30 : 60);
        // Stops here if a stream is absent, before the checks below compare default values.
        ASSERT_TRUE(f.video.present && f.audio.present);
        EXPECT_EQ(f.video.codec, c.videoCodec);
        EXPECT_EQ(f.audio.codec, c.audioCodec);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_NEAR(f.video.packets, c.frames, 1);
        EXPECT_NEAR(f.video.seconds(), seconds, 0.05);
        EXPECT_NEAR(f.containerSeconds, seconds, 0.1);
        EXPECT_NEAR(f.audio.seconds(), seconds, 0.1);
        // Music plays from the stage's start: a silent track means the mix never reached it.
        EXPECT_GT(f.audio.peak, 0.01f);
    }
}

// A replay keeps its recorded 1/60 s steps; the video still shows its time at 30 frames a second.
TEST_F(Capture, FilmsAReplayOnItsOwnTimeSteps) {
    const fs::path replay = dir_ / "run.bbr", file = dir_ / "replay.webm";
    // The first run only records, without a window; the second plays that recording back and films
    // it.
    ASSERT_EQ(Run("--headless --stage stage1 --autoplay --seed 4 --seconds 2 --record '" +
                  replay.string() + "'"),
              0)
        << err_;
    ASSERT_EQ(Run("--window 320x180 --replay '" + replay.string() + "' --capture '" +
                  file.string() + "'"),
              0)
        << err_;
    EXPECT_NE(err_.find("checkpoints matched"), std::string::npos) << err_;
    const VideoFacts f = ReadBack(file);
    // Two seconds are 120 recorded steps but 60 video frames, so every second step is filmed.
    EXPECT_NEAR(f.video.packets, 60, 1);
    EXPECT_NEAR(f.audio.seconds(), 2.0, 0.1);
}

// Faults the run itself finds: the file cannot be made, there is nothing to draw with, or the
// disk fills up on the way.
TEST_F(Capture, ReportsWhatItCannotWrite) {
    const std::string missing = (dir_ / "no-such-folder" / "run.webm").string();
    // Exit code 2 stands for a capture that could not begin, 1 further down for one that broke off
    // midway.
    EXPECT_EQ(Run("--frames 5 --capture '" + missing + "'"), 2);
    EXPECT_NE(err_.find("cannot write " + missing), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(Run("--headless --frames 5 --capture '" + (dir_ / "run.webm").string() + "'"), 2);
    EXPECT_NE(err_.find("--headless"), std::string::npos) << err_;
    // Every write to this Linux device fails as if the disk were full. On systems without it the
    // last part is skipped.
    if (!fs::exists("/dev/full")) return;
    const fs::path full = dir_ / "full.webm";
    // The link gives the device a .webm name inside the test's folder. TearDown removes the link,
    // not what it points to.
    fs::create_symlink("/dev/full", full);
    EXPECT_EQ(Run("--window 160x90 --frames 30 --capture '" + full.string() + "'"), 1);
    EXPECT_NE(err_.find("the capture failed after"), std::string::npos) << err_;
    EXPECT_NE(err_.find("No space left on device"), std::string::npos) << err_;
}

}  // namespace
