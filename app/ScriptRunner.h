#pragma once
// Runs an automation script against a target. Frames run only inside the waiting commands
// (frames, wait, until-log, until-state); everything else acts between two frames.
#include <iosfwd>
#include <string>

#include "app/Script.h"
#include "app/ScriptTarget.h"

namespace bladebolt {

// The process exit codes of a script run.
enum class ScriptResult { Passed = 0, Failed = 1, ScriptError = 2, ContentError = 3 };

class ScriptRunner {
  public:
    // `out` receives dump lines ("STATE {...}"), `err` the reason a run did not pass.
    ScriptRunner(const Script& script, ScriptTarget& target, std::ostream& out, std::ostream& err);

    // Runs every command, stopping at the first failure, at quit, or when the target ends the run.
    ScriptResult Run();

  private:
    enum class Outcome { Next, Stop, Fail };

    Outcome Execute(const Command& c);
    Outcome RunFrames(long count);
    Outcome RunFor(double seconds);
    Outcome UntilLog(const Command& c);
    Outcome UntilState(const Command& c);
    Outcome ExpectState(const Command& c);
    Outcome Act(const Command& c);
    // Whether the state holds; `found` describes what was there.
    bool StateHolds(const Command& c, std::string& found);
    Outcome Fail(const Command& c, const std::string& message);
    Outcome Expected(const Command& c, const std::string& expected, const std::string& found);

    const Script& script_;
    ScriptTarget& target_;
    std::ostream& out_;
    std::ostream& err_;
    engine::StateDump dump_;
    bool ended_ = false;  // the target will run no more frames
};

}  // namespace bladebolt
