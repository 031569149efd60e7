/*
 * Plays a parsed script against a target, one command after another, until one fails, quit is
 * reached or a command wants a frame the run no longer has. Execute does the waiting and checking
 * and passes input and other actions to Act. Whatever needs time goes through RunFrames, the one
 * place here that steps the game, which notes in ended_ that the run is over. State checks share
 * dump_, captured anew for each look.
 */
#include "app/ScriptRunner.h"

#include <ostream>

#include <fmt/format.h>

#include "engine/content/ContentError.h"

namespace bladebolt {
namespace {
// Unscaled time sums float frame times: "wait 1" must not need a 61st frame for a rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

ScriptRunner::ScriptRunner(const Script& script, ScriptTarget& target, std::ostream& out,
                           std::ostream& err)
    : script_(script), target_(target), out_(out), err_(err) {}

// A stop counts as passed, whether it comes from quit or from the run ending under a command that
// wanted frames. Only ContentError becomes a result; other exceptions pass on to the caller.
ScriptResult ScriptRunner::Run() {
    try {
        for (const Command& c : script_.commands) {
            const Outcome o = Execute(c);
            if (o == Outcome::Fail) return ScriptResult::Failed;
            if (o == Outcome::Stop) break;
        }
    } catch (const engine::ContentError& e) {
        err_ << "content error: " << e.what() << std::endl;
        return ScriptResult::ContentError;
    }
    return ScriptResult::Passed;
}

ScriptRunner::Outcome ScriptRunner::Execute(const Command& c) {
    using Kind = Command::Kind;
    switch (c.kind) {
        case Kind::Frames:
            // The parser lets through only whole numbers from 0 to 1e8, so the conversion loses
            // nothing.
            return RunFrames(static_cast<long>(c.number));
        case Kind::Wait:
            return RunFor(c.number);
        case Kind::UntilLog:
            return UntilLog(c);
        case Kind::UntilState:
            return UntilState(c);
        case Kind::ExpectLog:
            if (target_.LogContains(c.name)) return Outcome::Next;
            return Expected(c, fmt::format("a log line containing \"{}\"", c.name), "none");
        case Kind::ExpectNoLog:
            if (!target_.LogContains(c.name)) return Outcome::Next;
            return Expected(c, fmt::format("no log line containing \"{}\"", c.name), "one");
        case Kind::ExpectState:
            return ExpectState(c);
        case Kind::Dump:
            target_.CaptureState(dump_);
            // endl flushes, so a program reading the output can have the dump while the script is
            // still running.
            out_ << "STATE " << dump_.Compact() << std::endl;
            return Outcome::Next;
        case Kind::Quit:
            return Outcome::Stop;
        default:
            return Act(c);
    }
}

// After a step has failed once, ended_ keeps StepFrame from being called again. A count of 0 asks
// for no frame and goes on even then.
ScriptRunner::Outcome ScriptRunner::RunFrames(long count) {
    for (long i = 0; i < count; ++i) {
        if (ended_ || !target_.StepFrame()) {
            ended_ = true;
            return Outcome::Stop;
        }
    }
    return Outcome::Next;
}

// Stops at the first frame that reaches the time: with frames of 0.25 s, wait 0.9 takes four, as
// three give only 0.75. wait 0 takes none.
ScriptRunner::Outcome ScriptRunner::RunFor(double seconds) {
    const double start = target_.unscaledTime();
    while (target_.unscaledTime() - start < seconds - kTimeSlack)
        if (RunFrames(1) == Outcome::Stop) return Outcome::Stop;
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::UntilLog(const Command& c) {
    const double start = target_.unscaledTime();
    while (!target_.LogContains(c.name)) {
        // The log is searched before the clock is read, so text already there succeeds at once,
        // and a timeout of 0 means one look without stepping a frame.
        if (target_.unscaledTime() - start >= c.timeout - kTimeSlack)
            return Expected(
                c, fmt::format("a log line containing \"{}\" within {} s", c.name, c.timeout),
                "none");
        // The run's last frame may be the one it waited for; the commands after it that need
        // no frames still run then.
        if (RunFrames(1) == Outcome::Stop)
            return target_.LogContains(c.name) ? Outcome::Next : Outcome::Stop;
    }
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::UntilState(const Command& c) {
    const double start = target_.unscaledTime();
    std::string found;
    while (!StateHolds(c, found)) {
        if (target_.unscaledTime() - start >= c.timeout - kTimeSlack)
            return Expected(c,
                            fmt::format("{} {} {} within {} s", c.name, CompareOpText(c.op),
                                        c.value.Describe(), c.timeout),
                            found);
        // When the run ends here the state is captured once more, so a change made at the very end
        // still counts.
        if (RunFrames(1) == Outcome::Stop)
            return StateHolds(c, found) ? Outcome::Next : Outcome::Stop;
    }
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::ExpectState(const Command& c) {
    std::string found;
    if (StateHolds(c, found)) return Outcome::Next;
    return Expected(c, fmt::format("{} {} {}", c.name, CompareOpText(c.op), c.value.Describe()),
                    found);
}

// Captures the state on each call, so a waiting loop compares fresh values. On success or failure,
// found holds what a message should show.
bool ScriptRunner::StateHolds(const Command& c, std::string& found) {
    target_.CaptureState(dump_);
    engine::StateValue value;
    // A path that can't be looked up makes the condition false under every operator, != included.
    if (!dump_.Lookup(c.name, value, found)) return false;
    found = value.Describe();
    return Compare(value, c.op, c.value);
}

ScriptRunner::Outcome ScriptRunner::Act(const Command& c) {
    using Kind = Command::Kind;
    std::string error;
    bool ok = false;
    // The parser puts both the pointer's x and the axis value in number, so one conversion serves
    // both cases.
    const auto x = static_cast<float>(c.number);
    switch (c.kind) {
        case Kind::Key:
            ok = target_.Key(c.name, c.on, error);
            break;
        case Kind::MouseMove:
            ok = target_.MouseMove(x, static_cast<float>(c.number2), error);
            break;
        case Kind::MouseButton:
            ok = target_.MouseButton(c.button, c.on, error);
            break;
        case Kind::Axis:
            ok = target_.Axis(c.name, c.on, x, error);
            break;
        case Kind::Button:
            ok = target_.Button(c.name, c.on, error);
            break;
        case Kind::Click:
            ok = target_.Click(c.name, error);
            break;
        case Kind::AdFill:
            ok = target_.AdFill(c.on, error);
            break;
        case Kind::AdAnswer:
            ok = target_.AdAnswer(c.name, error);
            break;
        case Kind::Focus:
            ok = target_.Focus(c.on, error);
            break;
        case Kind::Screenshot:
            ok = target_.Screenshot(c.name, error);
            break;
        // Reached by a kind that neither switch names; ok stays false, so the command fails.
        default:
            error = "not a command";
            break;
    }
    return ok ? Outcome::Next : Fail(c, error);
}

ScriptRunner::Outcome ScriptRunner::Fail(const Command& c, const std::string& message) {
    err_ << fmt::format("{}:{}: {}: {}", script_.file, c.line, c.text, message) << std::endl;
    return Outcome::Fail;
}

// Leaves out the command's own text, which Fail prints, because expected already names what was
// checked.
ScriptRunner::Outcome ScriptRunner::Expected(const Command& c, const std::string& expected,
                                             const std::string& found) {
    err_ << fmt::format("{}:{}: expected {}, found {}", script_.file, c.line, expected, found)
         << std::endl;
    return Outcome::Fail;
}

}  // namespace bladebolt
