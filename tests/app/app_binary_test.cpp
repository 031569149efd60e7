// Runs the built program the way people and CI do, and checks exit codes and messages.
#include "tests/app/AppBinary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;
using apptest::AppBinary;
using apptest::Result;

TEST_F(AppBinary, CommandLine) {
    Result r = Run("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Bladebolt 1.0.0\n");
    r = Run("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--script"), std::string::npos);
    for (const char* bad : {"--no-such-option", "--frames many", "--frames 0", "--hero archer",
                            "--window 640", "--window 16385x720", "--seconds -1", "--seed -3", "--capture run.avi",
                            "--capture run", "--capture-size 1281x720", "--capture-size 7680x4320",
                            "--capture-size wide", "--capture-fps 24"}) {
        r = Run(bad);
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << bad << ": " << r.err;
    }
}

TEST_F(AppBinary, ValidatesTheShippedContent) {
    const Result r = Run("--validate-content");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "content ok\n");
}

TEST_F(AppBinary, ContentErrorsNameFileAndPointer) {
    const fs::path content = dir_ / "content";
    Write("content/scenes/boot.json", R"({"objects": [{"name": "A", "activ": true}]})");
    Result r = Run("--content '" + content.string() + "' --validate-content");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("content error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("boot.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/objects/0"), std::string::npos) << r.err;

    // The same fault met at start-up, loading the first scene.
    r = Run("--content '" + content.string() + "' --frames 3");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("/objects/0"), std::string::npos) << r.err;
}

TEST_F(AppBinary, ScriptExitCodes) {
    // The first scene hands over to the menu at once.
    Result r = RunScript("frames 5\nexpect-state frame == 5\nexpect-state scene == \"menu\"\n");
    EXPECT_EQ(r.code, 0) << r.err;
    r = RunScript("frames 2\n\nexpect-state frame == 3\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("t.script:3: expected frame == 3, found 2"), std::string::npos) << r.err;
    r = RunScript("frames 1\nfly away\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("t.script:2: unknown command \"fly\""), std::string::npos) << r.err;
    // Names the shipped input map lacks are refused before the run, as unknown keys are.
    r = RunScript("frames 1\naxis Horizontal 1\naxis Nope 1\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("t.script:3: axis: the input map has no axis \"Nope\""), std::string::npos)
        << r.err;
    r = Run("--script '" + (dir_ / "missing.script").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("missing.script"), std::string::npos) << r.err;
    // Limits end a script run early, and that is not a failure.
    r = RunScript("frames 100\nexpect-state frame == 100\n", "--frames 10");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(AppBinary, UnknownStageEndsTheRunWithTheUsageCode) {
    Result r = Run("--stage stage9 --frames 30");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--stage stage9: no such stage"), std::string::npos) << r.err;
    r = Run("--stage stage1 --frames 30");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(AppBinary, ClickGoesThroughTheInterface) {
    Write("content/scenes/boot.json", R"({"objects": [{
        "name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [
          {"name": "Play", "components": [
            {"type": "RectTransform", "anchorMin": [0.4, 0.4], "anchorMax": [0.6, 0.6]},
            {"type": "Image"}, {"type": "Button"}]},
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.2, 0.2]},
            {"type": "Text", "text": "x"}]}
        ]}]})");
    const std::string content = "--content '" + (dir_ / "content").string() + "'";
    Result r = RunScript("frames 1\nclick Canvas/Play\nframes 1\n", content);
    EXPECT_EQ(r.code, 0) << r.err;
    r = RunScript("frames 1\nclick Canvas/Label\n", content);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("t.script:2: click Canvas/Label: not clickable"), std::string::npos)
        << r.err;
    r = RunScript("click Canvas/Gone\n", content);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("not found"), std::string::npos) << r.err;
}

TEST_F(AppBinary, DumpShowsStoredPreferences) {
    Write("data/prefs.json", R"({"coins": 12})");
    const fs::path log = dir_ / "run.log";
    const Result r = RunScript("frames 1\ndump\nexpect-state prefs.coins == 12\n",
                               "--seed 5 --log '" + log.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(Read(log).find("random seed 5"), std::string::npos);
    EXPECT_EQ(r.out.rfind("STATE {", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(R"("frame":1)"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// Input from outside that used to slip through: each ends with its own exit code and a message
// naming what is wrong, never a hang, a signal or success.
TEST_F(AppBinary, HostileScriptsAndOptionsEndWithTheirCodes) {
    fs::create_directories(dir_ / "folder.script");
    Result r = Run("--script '" + (dir_ / "folder.script").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("is not a regular file"), std::string::npos) << r.err;

    r = RunScript(
        "\xEF\xBB\xBF"
        "frames 1\n");
    EXPECT_EQ(r.code, 0) << r.err;
    r = RunScript("frames 1\nexpect-state scene == \"\xFF\"\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("t.script:2: the line is not valid UTF-8"), std::string::npos) << r.err;
    r = RunScript("# first\noptions --frames 0\nframes 1\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("t.script:2: options:"), std::string::npos) << r.err;

    for (const char* empty : {"--data-dir ''", "--content ''", "--script ''"}) {
        r = Run(empty);
        EXPECT_EQ(r.code, 2) << empty;
        EXPECT_NE(r.err.find("must not be empty"), std::string::npos) << empty << ": " << r.err;
    }
    r = Run("--log /dev/full --frames 2");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("refusing to write the log file /dev/full: it is not a regular file"),
              std::string::npos)
        << r.err;
    r = Run("--autoplay --stage stage9 --frames 30");
    EXPECT_EQ(r.code, 2) << r.err;
}

TEST_F(AppBinary, ProfileWritesARowPerFrameAndPrintsTheSummary) {
    const fs::path csv = dir_ / "profile.csv";
    Result r =
        Run("--stage stage1 --frames 30 --show-fps --uncapped --profile '" + csv.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(Read(csv));
    std::string header, line;
    std::getline(lines, header);
    EXPECT_EQ(header.rfind("frame,frame_ms,start_ms,fixed_update_ms,update_ms,", 0), 0u) << header;
    EXPECT_NE(header.find(",RenderSystem_ms,"), std::string::npos) << header;
    EXPECT_EQ(header.substr(header.size() - 11), ",present_ms");
    const auto columns = std::count(header.begin(), header.end(), ',');
    int rows = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), columns) << line;
        EXPECT_EQ(line.rfind(std::to_string(rows) + ",", 0), 0u) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 29);  // the first frame runs before profiling starts
    EXPECT_NE(r.out.find("frame_ms over 29 frames: median "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", 95th percentile "), std::string::npos) << r.out;

    r = Run("--frames 3 --profile '" + (dir_ / "no/such/folder/p.csv").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot write the profile file"), std::string::npos) << r.err;
}

TEST_F(AppBinary, ContentTheGameCannotRunWithFailsTheCheck) {
    const fs::path content = dir_ / "content";
    fs::copy(BB_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string args = "--content '" + content.string() + "' --validate-content";
    fs::remove(content / "scenes/stage2.json");
    Result r = Run(args);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("boot.json: SCR_main/stageName/2: the game manager names the scene "
                         "\"stage2\", which does not exist"),
              std::string::npos)
        << r.err;

    fs::remove(content / "layers.json");
    fs::create_directories(content / "layers.json");
    r = Run(args);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("layers.json: the layer table is not a regular file"), std::string::npos)
        << r.err;
}

// A lost stage opens the video offer before any result screen: a bot playing one stage on its
// own answers it, so the run ends there instead of waiting for ever.
TEST_F(AppBinary, AnAutoplayRunOfOneLostStageEnds) {
    const fs::path content = dir_ / "content";
    fs::copy(BB_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    // Three seconds on the clock: the stage is lost to the timer whatever the bot does.
    std::string stage = Read(content / "scenes/stage1.json");
    const size_t timer = stage.find("\"timer\": ");
    ASSERT_NE(timer, std::string::npos);
    const size_t value = timer + 9;
    stage.replace(value, stage.find(',', value) - value, "3");
    Write("content/scenes/stage1.json", stage);
    const fs::path log = dir_ / "run.log";
    // The frame limit only keeps a fault from hanging the test.
    const Result r =
        Run("--content '" + content.string() +
            "' --stage stage1 --hero ranged --autoplay --seed 1 --frames 20000 --log '" +
            log.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string lines = Read(log);
    EXPECT_NE(lines.find("autoplay: stage lost"), std::string::npos) << lines;
    EXPECT_NE(lines.find("autoplay: the video offer declined"), std::string::npos);
    EXPECT_NE(lines.find("autoplay: the run ends on the result screen"), std::string::npos);
}

}  // namespace

namespace {

// A settings file of the content folder that is a broken link is a fault of the content, never
// the same as no file at all (which keeps the engine's own table).
TEST_F(AppBinary, ABrokenLinkForASettingsFileIsAContentError) {
    const fs::path content = dir_ / "content";
    fs::copy(BB_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    for (const char* name : {"application.json", "layers.json", "input.json", "services.json"}) {
        const fs::path file = content / name;
        const fs::path kept = dir_ / name;
        fs::rename(file, kept);
        for (const fs::path& target : {dir_ / "nowhere.json", fs::path(name)}) {  // dangling, loop
            fs::create_symlink(target, file);
            const Result r = Run("--content '" + content.string() + "' --frames 2");
            EXPECT_EQ(r.code, 3) << name << " -> " << target;
            EXPECT_NE(r.err.find("content error: " + file.string()), std::string::npos)
                << name << " -> " << target << ": " << r.err;
            fs::remove(file);
        }
        fs::rename(kept, file);
    }
}

// A layer table may leave "Environment" out; the bot then finds no walls (the sanitizer build
// catches a shift by a missing layer's -1).
TEST_F(AppBinary, TheBotPlaysWithoutAnEnvironmentLayer) {
    const fs::path content = dir_ / "content";
    fs::copy(BB_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    std::string layers = Read(content / "layers.json");
    const size_t at = layers.find("\"Environment\"");
    ASSERT_NE(at, std::string::npos);
    layers.replace(at, 13, "\"Scenery\"");
    Write("content/layers.json", layers);
    const Result r =
        Run("--content '" + content.string() + "' --stage stage1 --autoplay --seed 1 --frames 400");
    EXPECT_EQ(r.code, 0) << r.err;
}

// The check reads every file a run reads, so content it passes is content the game plays.
TEST_F(AppBinary, TheContentCheckReadsWhatARunReads) {
    struct Case {
        const char* file;  // below the content folder
        const char* text;
        const char* expected;  // after "content error: " and the file's path
    };
    const Case cases[] = {
        {"services.json", R"({"ads": 5})", ": /ads: expected an object"},
        {"input.json", R"({"axes": [{"name": "H", "gravity": 1e400, "sources": []}]})",
         ": bad JSON"},
        // Songs are named by text; the boss wave's plays only when a boss comes.
        {"Resources/Sounds/MUS_boss.wav", "not a sound", ": cannot read WAV"},
    };
    for (const Case& c : cases) {
        const fs::path content = dir_ / "content";
        fs::remove_all(content);
        fs::copy(BB_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
        Write(std::string("content/") + c.file, c.text);
        const Result r = Run("--content '" + content.string() + "' --validate-content");
        EXPECT_EQ(r.code, 3) << c.file << ": " << r.out;
        EXPECT_NE(r.err.find("content error: " + (content / c.file).string() + c.expected),
                  std::string::npos)
            << c.file << ": " << r.err;
    }
}

}  // namespace
