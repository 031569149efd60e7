// Replay files come from other people's machines (a bug report): whatever their bytes, reading
// one never crashes and keeps only records that make sense.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "app/replay/ReplayCheckpoint.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayFrame.h"
#include "app/replay/ReplayWriter.h"

namespace {
namespace fs = std::filesystem;
using namespace bladebolt;

// How a written file departs from what the recorder writes.
struct Forgery {
    // Goes into the header as it stands and is independent of dt, so a case can make the two
    // disagree.
    float step = 0;        // the header's time step
    float dt = 1.0f / 60;  // every frame's
    bool checkpoints = true;
    // An empty `from` leaves the header alone. Otherwise it must occur in the encoded JSON, and
    // only its first occurrence is swapped.
    std::string from, to;  // replaced once in the header's JSON
};

// WriteReplay produces the bytes of a finished replay, a test may alter them, and LoadAndWalk puts
// them in a second file and reads that. The folder is made anew for each test and removed after
// it.
class ReplayFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("bladebolt-replay-file-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A replay of `frames` frames, a checkpoint every kCheckpointFrames.
    std::string WriteReplay(int frames, const Forgery& forged = {}) {
        ReplayHeader header;
        header.gameVersion = "1.0.0";
        header.contentChecksum = "0123456789abcdef";
        header.screenWidth = 1280, header.screenHeight = 720;
        header.prefInts["fxOn"] = 1;
        header.step = forged.step;
        std::string json = EncodeHeader(header);
        // The swap comes before the writer opens the file, so the forged header is written by the
        // same path as a good one and the records after it are unaffected.
        if (!forged.from.empty()) {
            EXPECT_NE(json.find(forged.from), std::string::npos) << json;
            json.replace(json.find(forged.from), forged.from.size(), forged.to);
        }
        ReplayWriter writer;
        std::string error;
        EXPECT_TRUE(writer.Open((dir_ / "good").string(), json, error)) << error;
        ReplayFrame prev, cur;
        cur.dt = forged.dt, cur.screenWidth = 1280, cur.screenHeight = 720;
        // Must come before the loop, which indexes axes 0 to 3.
        cur.input.axes.resize(4);
        FlatState before, now;
        std::vector<std::uint8_t> records;
        for (int f = 1; f <= frames; ++f) {
            // One axis changes per frame and the others keep their values: frame 5 sets axis 1 to
            // 0.05 and leaves 0, 2 and 3 as they were. Keys 1 to 7 take turns likewise, down when
            // the frame number divides by three.
            cur.input.axes[f % 4] = {true, static_cast<float>(f) / 100};
            cur.input.keys[static_cast<size_t>(f % 7 + 1)] = f % 3 == 0;
            if (f % 50 == 0) cur.events.push_back({ReplayEvent::Kind::Click, "Pause/Resume", 0});
            EncodeFrame(prev, cur, records);
            prev = cur;
            // cur carries over to the next frame, so a click left here would be encoded again in
            // each later one.
            cur.events.clear();
            // Frames pile up in `records` until a checkpoint is due, then go out together with it.
            if (f % kCheckpointFrames) continue;
            now["frame"] = std::to_string(f);
            // Encoded against the previous checkpoint's state, which is empty for the first.
            // Without checkpoints the frames are still appended and flushed at the same points.
            if (forged.checkpoints) EncodeCheckpoint({f, "hash", 0}, before, now, records);
            before = now;
            writer.Append(records);
            records.clear();
            writer.Flush();
        }
        // Frames after the last checkpoint are still in `records` here, so they go out ahead of
        // the end record.
        EncodeEnd(frames, records);
        writer.Append(records);
        EXPECT_TRUE(writer.Finish());
        std::ifstream in(dir_ / "good", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Loads `bytes` as a file and walks its records as a player would.
    void LoadAndWalk(const std::string& bytes, ReplayFile& file, bool& loaded) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // LoadReplay opens it.
        std::ofstream(dir_ / "bad", std::ios::binary).write(bytes.data(), long(bytes.size()));
        std::string error;
        file = ReplayFile{};
        loaded = LoadReplay((dir_ / "bad").string(), file, error);
        if (!loaded) return;
        ReplayFrame frame;
        FlatState state;
        RecordView r;
        // `frame` and `state` live outside the loop because each record was encoded against the
        // one before it.
        for (size_t at = 0; ReadRecord(file.records, at, r); at = r.end) {
            ByteReader in(r.payload, r.size);
            Checkpoint c;
            // A record that does not decode ends the walk quietly; the caller learns only whether
            // the file loaded.
            if (r.tag == RecordTag::Frame && !DecodeFrame(in, frame)) break;
            if (r.tag == RecordTag::Checkpoint && !DecodeCheckpoint(in, c, state)) break;
        }
    }

    fs::path dir_;
};

TEST_F(ReplayFileTest, AWholeFileReadsBackComplete) {
    const std::string bytes = WriteReplay(300);
    ReplayFile file;
    bool loaded = false;
    LoadAndWalk(bytes, file, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(file.frames, 300);
    EXPECT_EQ(file.checkpoints, 5);
    EXPECT_EQ(file.ending, ReplayFile::Ending::Complete) << file.damage;
    EXPECT_EQ(file.header.prefInts.at("fxOn"), 1);
}

TEST_F(ReplayFileTest, DamagedBytesNeverCrashAndNeverAddFrames) {
    const std::string good = WriteReplay(600);
    // A fixed seed gives the same damage on every run, so the round number in a failure is enough
    // to repeat it.
    std::mt19937 random(23);
    for (int round = 0; round < 250; ++round) {
        std::string bytes = good;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] ^= char(1 << (random() % 8));
        // Every fourth round also cuts the file short, to anything from no bytes to one less than
        // the whole.
        if (round % 4 == 0) bytes.resize(random() % bytes.size());
        ReplayFile file;
        bool loaded = false;
        LoadAndWalk(bytes, file, loaded);
        if (loaded) {
            // Being refused is as good an outcome as loading; what must not happen is more frames
            // than the 600 written.
            EXPECT_LE(file.frames, 600) << "round " << round;
        }
    }
}

// What the recorder never writes is refused as no recording of ours, with the reason: numbers
// outside what their fields hold, steps off the recorded rate, frames without checkpoints.
TEST_F(ReplayFileTest, AFileTheRecorderCannotHaveWrittenIsRefused) {
    struct Case {
        Forgery forged;
        const char* reason;  // empty: the file loads
    };
    // Several values sit just past a limit or far beyond it: 4294967296 is 2^32, one more than 32
    // unsigned bits hold, and 3000000000 is above the signed 32-bit maximum of 2147483647.
    const Case cases[] = {
        {{}, ""},
        {{.step = 1.0f / 60}, ""},
        {{.step = 1.0f / 30, .dt = 1.0f / 30}, ""},
        {{.from = "\"seed\":0", .to = "\"seed\":1e300"}, "the seed is not a whole number"},
        {{.from = "\"seed\":0", .to = "\"seed\":4294967296"}, "the seed is out of range"},
        {{.from = "[1280,720]", .to = "[16385,720]"}, "the screen width is out of range"},
        {{.from = "[1280,720]", .to = "[1280,1e300]"}, "the screen height is not a whole number"},
        {{.from = "{\"fxOn\":1}", .to = "{\"fxOn\":1e10}"}, "a saved number is not a whole"},
        {{.from = "{\"fxOn\":1}", .to = "{\"fxOn\":3000000000}"}, "a saved number is out of"},
        {{.from = "\"float\":{}", .to = "\"float\":{\"v\":1e300}"}, "a saved number is out of"},
        {{.from = "\"step\":0.0", .to = "\"step\":-1"}, "the time step is out of range"},
        {{.dt = 0.5f}, "frame 1 steps 0.5 s, off the recorded rate"},
        {{.step = 1.0f / 60, .dt = 1.0f / 30}, "frame 1 steps 0.0333"},
        {{.checkpoints = false}, "frames 1 to 61 have no checkpoint"},
    };
    for (const Case& c : cases) {
        const std::string bytes = WriteReplay(300, c.forged);
        std::ofstream(dir_ / "forged", std::ios::binary).write(bytes.data(), long(bytes.size()));
        ReplayFile file;
        std::string error;
        const bool loaded = LoadReplay((dir_ / "forged").string(), file, error);
        EXPECT_EQ(loaded, *c.reason == 0) << c.reason << ": " << error;
        // An empty reason is found in any string, so for the files that load this checks nothing
        // more.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
