/*
 * Runs short scripts through ScriptRunner against a fake target and checks the result, the two
 * output streams and the frame on which the run stopped. RunScript parses the text, hands the
 * script to the runner and gathers what came out into an Outcome. The fake's frame counter drives
 * its clock, its state dump and the arrival of a log line, so tests can expect exact frame
 * numbers. Input commands are appended to one string, whose content and order are compared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "engine/content/ContentError.h"

namespace bladebolt {
namespace {

// Frames of 1/60 s; a log line appears at a chosen frame; the run may end at a frame limit.
class FakeTarget : public ScriptTarget {
  public:
    int frame = 0;
    int frameLimit = 0;
    // A negative value switches the event off, since frame starts at 0 and only grows. The same
    // holds for throwAtFrame.
    int logAtFrame = -1;
    int throwAtFrame = -1;
    std::string actions;

    // The throw comes before the count goes up, so with throwAtFrame 4 the run stops with frame
    // still at 3. With frameLimit 5 the first four calls return true, and the fifth counts its
    // frame and then returns false. A limit of 0 means the run goes on.
    bool StepFrame() override {
        if (frame + 1 == throwAtFrame)
            throw engine::ContentError("scenes/x.json", "/objects/0", "bad");
        ++frame;
        return frameLimit == 0 || frame < frameLimit;
    }
    // Time comes from the frame count and not from a clock, so 60 steps are one second however
    // fast the test runs.
    double unscaledTime() const override { return frame / 60.0; }
    void CaptureState(engine::StateDump& dump) override {
        dump.json() = {{"frame", frame}, {"scene", "boot"}};
    }
    // "boot" is present from the start and "ready" from logAtFrame on, which gives tests one text
    // that is already logged and one that must be waited for.
    bool LogContains(std::string_view text) const override {
        return text == "boot" || (logAtFrame >= 0 && frame >= logAtFrame && text == "ready");
    }
    bool Key(const std::string& name, bool down, std::string&) override {
        return Record("key " + name + (down ? " down" : " up"));
    }
    bool MouseMove(float x, float y, std::string&) override {
        return Record("move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    bool MouseButton(int b, bool down, std::string&) override {
        return Record("mouse " + std::to_string(b) + (down ? " down" : " up"));
    }
    // The value is recorded as whole tenths, cut towards zero, which keeps float formatting out of
    // the expected text: -0.5 becomes -5.
    bool Axis(const std::string& name, bool hold, float v, std::string&) override {
        return Record("axis " + name + (hold ? " " + std::to_string(int(v * 10)) : " release"));
    }
    bool Button(const std::string& name, bool down, std::string&) override {
        return Record("button " + name + (down ? " down" : " up"));
    }
    // Play is the one path that exists. Another path leaves no record and sets the reason that the
    // runner prints after the command.
    bool Click(const std::string& path, std::string& error) override {
        if (path == "Play") return Record("click Play");
        error = "not found";
        return false;
    }
    bool AdFill(bool, std::string& error) override { return NotAvailable(error); }
    bool AdAnswer(const std::string&, std::string& error) override { return NotAvailable(error); }
    bool Focus(bool gained, std::string&) override {
        return Record(gained ? "focus gained" : "focus lost");
    }
    bool Screenshot(const std::string&, std::string& error) override { return NotAvailable(error); }

  private:
    bool Record(const std::string& a) {
        actions += a + ";";
        return true;
    }
    static bool NotAvailable(std::string& error) {
        error = "not available";
        return false;
    }
};

struct Outcome {
    ScriptResult result;
    std::string out, err;
};

// EXPECT is used because ASSERT needs a function returning void, so a script that fails to parse
// is reported and still run. The target belongs to the caller, who can read its frame and actions
// after the run.
Outcome RunScript(const std::string& text, FakeTarget& target) {
    Script script;
    std::string error;
    EXPECT_TRUE(ParseScript(text, "s.script", script, error)) << error;
    std::ostringstream out, err;
    const ScriptResult r = ScriptRunner(script, target, out, err).Run();
    return {r, out.str(), err.str()};
}

TEST(ScriptRunner, WaitsAdvanceOnlyAsFarAsAsked) {
    FakeTarget t;
    t.logAtFrame = 100;
    // 3 frames and 1 s at 60 frames a second give 63. The until commands stop on the first frame
    // that satisfies them, 70 and then 100. The quit keeps the last 50 frames from running, so the
    // count stays at 100.
    const Outcome r = RunScript(
        "expect-state frame == 0\n"
        "frames 3\n"
        "wait 1\n"
        "expect-state frame == 63\n"
        "until-state frame >= 70\n"
        "expect-state frame == 70\n"
        "expect-no-log \"ready\"\n"
        "until-log \"ready\"\n"
        "expect-state frame == 100\n"
        "until-log \"boot\"\n"  // already there: no frame runs
        "expect-log \"ready\"\n"
        "dump\n"
        "quit\n"
        "frames 50\n",
        t);
    EXPECT_EQ(r.result, ScriptResult::Passed) << r.err;
    EXPECT_EQ(t.frame, 100);
    EXPECT_EQ(r.out, "STATE {\"frame\":100,\"scene\":\"boot\"}\n");
    EXPECT_EQ(r.err, "");
}

TEST(ScriptRunner, InputCommandsReachTheTargetBetweenFrames) {
    FakeTarget t;
    const Outcome r = RunScript(
        "key A down\nmouse-move 5 6\nmouse-button 1 down\naxis Horizontal -0.5\n"
        "axis Horizontal release\nbutton Jump up\nclick Play\nfocus lost\nfocus gained\n",
        t);
    EXPECT_EQ(r.result, ScriptResult::Passed) << r.err;
    EXPECT_EQ(t.actions,
              "key A down;move 5,6;mouse 1 down;axis Horizontal -5;axis Horizontal release;"
              "button Jump up;click Play;focus lost;focus gained;");
    // None of these commands waits, so the whole script runs without a step.
    EXPECT_EQ(t.frame, 0);
}

TEST(ScriptRunner, StopsAtTheFirstFailureWithFileAndLine) {
    struct Case {
        const char* script;
        ScriptResult result;
        const char* err;
        int frames;
    };
    const Case cases[] = {
        {"frames 2\nexpect-state frame == 1\nframes 5\n", ScriptResult::Failed,
         "s.script:2: expected frame == 1, found 2\n", 2},
        {"expect-state scene != \"boot\"\n", ScriptResult::Failed,
         "s.script:1: expected scene != \"boot\", found \"boot\"\n", 0},
        {"expect-state hero.health > 0\n", ScriptResult::Failed,
         "s.script:1: expected hero.health > 0, found nothing at hero\n", 0},
        {"until-state frame > 1000 2\n", ScriptResult::Failed,
         "s.script:1: expected frame > 1000 within 2 s, found 120\n", 120},
        {"until-log \"ready\" 0.5\n", ScriptResult::Failed,
         "s.script:1: expected a log line containing \"ready\" within 0.5 s, found none\n", 30},
        {"expect-log \"ready\"\n", ScriptResult::Failed,
         "s.script:1: expected a log line containing \"ready\", found none\n", 0},
        {"expect-no-log \"boot\"\n", ScriptResult::Failed,
         "s.script:1: expected no log line containing \"boot\", found one\n", 0},
        {"frames 1\nclick \"Menu/Quit\"  # gone\n", ScriptResult::Failed,
         "s.script:2: click \"Menu/Quit\": not found\n", 1},
        {"ad-fill on\n", ScriptResult::Failed, "s.script:1: ad-fill on: not available\n", 0},
        {"screenshot a.png\n", ScriptResult::Failed,
         "s.script:1: screenshot a.png: not available\n", 0},
        {"frames 10\n", ScriptResult::ContentError,
         "content error: scenes/x.json: /objects/0: bad\n", 3},
    };
    for (const Case& c : cases) {
        FakeTarget t;
        // The content error row asks for 10 frames but the fourth throws, so 3 are counted. Its
        // message names the content file and not the script line.
        t.throwAtFrame = c.result == ScriptResult::ContentError ? 4 : -1;
        const Outcome r = RunScript(c.script, t);
        EXPECT_EQ(r.result, c.result) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
        EXPECT_EQ(t.frame, c.frames) << c.script;
    }
}

TEST(ScriptRunner, EndOfTheRunEndsTheScript) {
    FakeTarget t;
    t.frameLimit = 5;
    // The check for 999 could not hold at frame 5, so a Passed result shows that the runner never
    // reached it.
    const Outcome r = RunScript("frames 10\nexpect-state frame == 999\n", t);
    EXPECT_EQ(r.result, ScriptResult::Passed) << r.err;
    EXPECT_EQ(t.frame, 5);
}

}  // namespace
}  // namespace bladebolt
