// Replays end to end: a recorded run plays back to the same states, a cut-off file plays up to
// where it ends, and a replay from other content is refused. Also: runs are deterministic.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <vector>

#include "tests/app/AppBinary.h"

namespace {
namespace fs = std::filesystem;
using apptest::AppBinary;
using apptest::Result;

// A few seconds of a stage played from the script: walking, a roll, attacks, a pause, and a
// last click after the last frame, which the final state holds.
std::string StageScript(const std::string& stage, const std::string& hero, int seed) {
    return "options --stage " + stage + " --hero " + hero + " --seed " + std::to_string(seed) +
           R"(
until-log "Starting Stage" 5
axis Horizontal 1
frames 40
button Jump down
frames 2
button Jump up
axis Vertical -0.6
mouse-move 300 200
mouse-button 0 down
frames 50
mouse-button 0 up
key W down
frames 30
key W up
click Gameplay/Pause
frames 20
click Pause/Resume
axis Horizontal -1
frames 60
axis Horizontal release
axis Vertical release
frames 20
click Gameplay/Pause
dump
)";
}

// The "hash" members of the STATE lines a script printed, in order.
std::vector<std::string> Hashes(const std::string& out) {
    static const std::regex kHash("\"hash\":\"([0-9a-f]{16})\"");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), kHash);
         it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

class Replay : public AppBinary {
  protected:
    // Records `script`; returns the final state hash the script dumped.
    std::string Record(const std::string& script, const fs::path& replay) {
        const Result r = RunScript(script, "--record '" + replay.string() + "'");
        EXPECT_EQ(r.code, 0) << r.err;
        const std::vector<std::string> hashes = Hashes(r.out);
        return hashes.empty() ? std::string() : hashes.back();
    }
    Result Play(const fs::path& replay, const std::string& extra = "") {
        return Run("--replay '" + replay.string() + "' " + extra);
    }
};

TEST_F(Replay, EveryStageWithEitherHeroReplaysToTheSameStates) {
    int seed = 3;
    for (const char* stage :
         {"stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "stage7"}) {
        for (const char* hero : {"melee", "ranged"}) {
            SCOPED_TRACE(std::string(stage) + " " + hero);
            const fs::path file = dir_ / "run.bbreplay";
            const std::string finalHash = Record(StageScript(stage, hero, ++seed), file);
            ASSERT_FALSE(finalHash.empty());
            // The player checks every checkpoint's hash on the way; the last is the final state.
            const Result r = Play(file);
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_NE(r.out.find("checkpoints matched, final state \"" + finalHash + "\""),
                      std::string::npos)
                << r.out << r.err;
        }
    }
}

TEST_F(Replay, AReplayWithoutItsInputWouldNotMatch) {
    // The same options with no input: had the player not fed the recorded input, the replay
    // would have ended here.
    const fs::path file = dir_ / "run.bbreplay";
    const std::string played = Record(StageScript("stage1", "melee", 4), file);
    const Result idle = RunScript(
        "options --stage stage1 --hero melee --seed 4\n"
        "until-log \"Starting Stage\" 5\nframes 222\ndump\n");
    ASSERT_EQ(idle.code, 0) << idle.err;
    EXPECT_NE(Hashes(idle.out).back(), played);
}

TEST_F(Replay, ScriptsRecordAndReplayByName) {
    const fs::path file = dir_ / "run.bbreplay";
    const Result rec = RunScript("record \"" + file.string() +
                                 "\"\noptions --stage stage1 --hero melee --seed 6\n"
                                 "until-log \"Starting Stage\" 5\naxis Horizontal 1\n"
                                 "frames 100\ndump\n");
    ASSERT_EQ(rec.code, 0) << rec.err;
    std::smatch frame;
    ASSERT_TRUE(std::regex_search(rec.out, frame, std::regex("\"frame\":([0-9]+)"))) << rec.out;
    // A script watching a replay sees the same states on the way, and may not play along.
    const Result play =
        RunScript("replay \"" + file.string() + "\"\nuntil-state frame == " + frame[1].str() +
                  "\nexpect-state hero.x > 2\ndump\nkey W down\n");
    EXPECT_EQ(play.code, 1);
    EXPECT_NE(play.err.find("a replay is playing"), std::string::npos) << play.err;
    EXPECT_EQ(Hashes(play.out), Hashes(rec.out));
    EXPECT_EQ(RunScript("frames 1\nrecord x.bbreplay\n").code, 2);
}

TEST_F(Replay, ACutOffRecordingPlaysToItsLastWholeFrame) {
    const fs::path file = dir_ / "run.bbreplay";
    Record(StageScript("stage2", "ranged", 9), file);
    const std::string bytes = Read(file);
    std::mt19937 random(17);
    std::uniform_int_distribution<size_t> cut(bytes.size() / 10, bytes.size() - 1);
    std::vector<size_t> cuts = {0, 12, bytes.size() - 1};
    for (int i = 0; i < 8; ++i) cuts.push_back(cut(random));
    std::sort(cuts.begin(), cuts.end());
    int lastEnd = 0;
    for (size_t at : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(at) + " of " + std::to_string(bytes.size()));
        const fs::path part = dir_ / "cut.bbreplay";
        std::ofstream(part, std::ios::binary).write(bytes.data(), static_cast<long>(at));
        const Result r = Play(part);
        static const std::regex kEnds("the recording ends at frame ([0-9]+)");
        std::smatch m;
        if (at < 64) {  // within the header: not a replay at all
            EXPECT_EQ(r.code, 4);
            EXPECT_NE(r.err.find("bladebolt: "), std::string::npos) << r.err;
            continue;
        }
        EXPECT_EQ(r.code, 0) << r.err;
        if (at == bytes.size() - 1) {  // only the stream's own checksum is missing
            EXPECT_NE(r.out.find("checkpoints matched"), std::string::npos) << r.out;
            continue;
        }
        // Until the first chunk is whole there is no frame to play.
        const std::string said = r.out + r.err;
        const bool none = said.find("ends before its first frame") != std::string::npos;
        ASSERT_TRUE(none || std::regex_search(said, m, kEnds)) << said;
        const int end = none ? 0 : std::stoi(m[1]);
        EXPECT_GE(end, lastEnd);  // a longer piece never plays fewer frames
        lastEnd = end;
    }
    EXPECT_GT(lastEnd, 0);
}

TEST_F(Replay, ARecordingWhoseGameWasKilledStillPlays) {
    // The game is killed without a chance to close the file once it has flushed a few chunks.
    const fs::path file = dir_ / "killed.bbreplay";
    const std::string cmd =
        std::string("'") + BB_BLADEBOLT_BIN + "' --headless --data-dir '" +
        (dir_ / "data").string() +
        "' --stage stage1 --autoplay --seed 1 --seconds 100000 --record '" + file.string() +
        "' >/dev/null 2>&1 & pid=$!; while kill -0 $pid 2>/dev/null && [ \"$(stat -c %s '" +
        file.string() + "' 2>/dev/null || echo 0)\" -lt 8000 ]; do sleep 0.02; done; " +
        "kill -9 $pid; wait $pid";
    std::system(cmd.c_str());
    const Result r = Play(file);
    EXPECT_EQ(r.code, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("the recording ends at frame ([0-9]+)")))
        << r.out << r.err;
    EXPECT_GE(std::stoi(m[1]), 60);
}

TEST_F(Replay, AReplayFromOtherContentIsRefusedUnlessAnyway) {
    const fs::path content = dir_ / "content";
    fs::copy(BB_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string withContent = "--content '" + content.string() + "'";
    const fs::path file = dir_ / "run.bbreplay";
    const Result rec =
        Run(withContent + " --stage stage1 --autoplay --seed 2 --frames 200 --record '" +
            file.string() + "'");
    ASSERT_EQ(rec.code, 0) << rec.err;
    ASSERT_EQ(Play(file, withContent).code, 0);

    // A change the game does not notice still makes other content.
    std::ofstream(content / "services.json", std::ios::app) << "\n";
    Result r = Play(file, withContent);
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.err.find("recorded with version 1.0.0 and content"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--replay-anyway"), std::string::npos) << r.err;
    r = Play(file, withContent + " --replay-anyway");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("200 frames played"), std::string::npos) << r.out;
}

TEST_F(Replay, AReplayThatGoesAnotherWayStopsWithTheDifference) {
    const fs::path content = dir_ / "content";
    fs::copy(BB_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string withContent = "--content '" + content.string() + "'";
    const fs::path file = dir_ / "run.bbreplay";
    ASSERT_EQ(RunScript(StageScript("stage1", "melee", 8),
                        withContent + " --record '" + file.string() + "'")
                  .code,
              0);
    // A faster hero: the run is the same until the hero first moves.
    const fs::path hero = content / "Resources/Objects/Heroes/OBJ_heroMelee.json";
    std::string text = Read(hero);
    const std::string speed = "\"runSpeed\": 6.5";
    const size_t at = text.find(speed);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, speed.size(), "\"runSpeed\": 9.5");
    std::ofstream(hero) << text;

    const Result r = Play(file, withContent + " --replay-anyway");
    EXPECT_EQ(r.code, 1);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m, std::regex("state differs at frame ([0-9]+)")))
        << r.err;
    EXPECT_EQ(std::stoi(m[1]) % 60, 0);  // the first checkpoint after the change shows
    EXPECT_NE(r.err.find("hero.x: recorded "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(", replayed "), std::string::npos) << r.err;
}

TEST_F(Replay, TheRecordReplaysSettingRecordsTheNextRunsIntoTheDataFolder) {
    const Result set = RunScript(
        "until-state screen == \"MainMenu\" 10\nclick MainMenu/Options\nwait 0.5\n"
        "click Options/RecordReplays\nframes 1\nexpect-state settings.recordReplays == true\n");
    ASSERT_EQ(set.code, 0) << set.err;
    EXPECT_FALSE(fs::exists(dir_ / "data" / "replays"));  // from the next start on
    ASSERT_EQ(Run("--frames 90").code, 0);
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(dir_ / "data" / "replays"))
        made.push_back(entry.path());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(std::regex_match(made[0].filename().string(),
                                 std::regex("bladebolt-[0-9]{8}-[0-9]{6}\\.bbreplay")))
        << made[0];
    const Result r = Play(made[0]);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("90 frames played"), std::string::npos) << r.out;
}

// A run that starts in the same second as another must not write over its replay.
TEST_F(Replay, ARecordingNeverTakesTheNameOfOneAlreadyThere) {
    Write("data/prefs.json", R"({"recordReplays": 1})");
    fs::create_directories(dir_ / "data" / "replays");
    // Every name the next minute could give is taken already.
    std::vector<fs::path> taken;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t < now + 60; ++t) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stem[32];
        std::strftime(stem, sizeof stem, "bladebolt-%Y%m%d-%H%M%S", &utc);
        taken.push_back(dir_ / "data" / "replays" / (std::string(stem) + ".bbreplay"));
        std::ofstream(taken.back()) << "someone else's";
    }
    ASSERT_EQ(Run("--frames 30").code, 0);
    for (const fs::path& file : taken) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, "someone else's") << file;
    }
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(dir_ / "data" / "replays"))
        if (std::regex_match(entry.path().filename().string(),
                             std::regex("bladebolt-[0-9]{8}-[0-9]{6}-2\\.bbreplay")))
            made.push_back(entry.path());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Play(made[0]).code, 0);
}

TEST_F(Replay, TheSameSeedAndScriptGiveTheSameStates) {
    const std::string script =
        "options --stage stage3 --hero ranged --autoplay --seed 21\n"
        "frames 600\ndump\nframes 3000\ndump\n";
    const Result first = RunScript(script);
    // The first run saved its settings; the second starts from none as well.
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "data");
    const Result second = RunScript(script);
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(second.code, 0) << second.err;
    ASSERT_EQ(Hashes(first.out).size(), 2u) << first.out;
    EXPECT_EQ(Hashes(first.out), Hashes(second.out));
    EXPECT_NE(Hashes(first.out)[0], Hashes(first.out)[1]);
}

// The header, with its checksum made good again, naming a stage this content does not have.
TEST_F(Replay, AReplayOfAStageThisContentLacksIsRefused) {
    const fs::path file = dir_ / "run.bbreplay";
    ASSERT_EQ(Run("--stage stage1 --seed 4 --frames 90 --record '" + file.string() + "'").code, 0);
    std::string bytes = Read(file);
    const size_t lengthAt = 12, jsonAt = 16;  // after the magic and the format version
    const std::uint32_t length = std::uint32_t(std::uint8_t(bytes[lengthAt])) |
                                 std::uint32_t(std::uint8_t(bytes[lengthAt + 1])) << 8 |
                                 std::uint32_t(std::uint8_t(bytes[lengthAt + 2])) << 16 |
                                 std::uint32_t(std::uint8_t(bytes[lengthAt + 3])) << 24;
    std::string json = bytes.substr(jsonAt, length);
    const size_t stage = json.find("\"stage1\"");
    ASSERT_NE(stage, std::string::npos) << json;
    json.replace(stage, 8, "\"stage9\"");  // the same length: only the checksum changes
    bytes.replace(jsonAt, length, json);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(json.data()), static_cast<uInt>(json.size())));
    for (int i = 0; i < 4; ++i) bytes[jsonAt + length + i] = static_cast<char>(crc >> (8 * i));
    std::ofstream(file, std::ios::binary) << bytes;
    const Result r = Play(file);
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_NE(r.err.find("--stage stage9: no such stage"), std::string::npos) << r.err;
}

// A replay plays on a temporary data folder of its own; however it is stopped, the folder goes.
TEST_F(Replay, AStoppedReplayLeavesNoDataFolderBehind) {
    const fs::path file = dir_ / "long.bbreplay";
    ASSERT_EQ(Run("--stage stage1 --seed 3 --frames 20000 --record '" + file.string() + "'").code,
              0);
    for (const char* signal : {"INT", "TERM"}) {
        const fs::path tmp = dir_ / (std::string("tmp-") + signal);
        fs::create_directories(tmp);
        // Stopped as soon as the run has made its folder, long before it ends.
        const std::string cmd =
            "TMPDIR='" + tmp.string() + "' '" + BB_BLADEBOLT_BIN + "' --headless --replay '" +
            file.string() + "' --log '" + (tmp / "log").string() +
            "' >/dev/null 2>&1 & pid=$!; while kill -0 $pid 2>/dev/null && ! ls '" + tmp.string() +
            "' | grep -q bladebolt-replay; do sleep 0.01; done; sleep 0.1; kill -" + signal +
            " $pid; wait $pid";
        std::system(cmd.c_str());
        for (const auto& entry : fs::directory_iterator(tmp))
            EXPECT_EQ(entry.path().filename().string().rfind("bladebolt-replay", 0),
                      std::string::npos)
                << signal << ": " << entry.path();
    }
}

}  // namespace
