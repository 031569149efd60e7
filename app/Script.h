#pragma once
// Automation scripts, read whole before anything runs: one command a line, `#` starts a comment
// (not inside quotes), arguments with spaces in double quotes (\" puts a quote inside one).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/Comparison.h"
#include "engine/debug/StateDump.h"

namespace engine {
struct InputMap;
}

namespace bladebolt {

struct Command {
    enum class Kind {
        Frames,
        Wait,
        UntilLog,
        UntilState,
        ExpectLog,
        ExpectNoLog,
        ExpectState,
        Dump,
        Key,
        MouseMove,
        MouseButton,
        Axis,
        Button,
        Click,
        AdFill,
        AdAnswer,
        Focus,
        Screenshot,
        Quit,
    };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string text;  // the command without its comment, for messages
    std::string name;  // log text, state path, key, axis, button, control path, file, ad answer
    CompareOp op = CompareOp::Equal;
    engine::StateValue value;  // what an expectation wants
    double number = 0;         // frames, seconds, axis value, pointer x
    double number2 = 0;        // pointer y
    double timeout = 30;       // seconds an until-command waits
    int button = 0;            // mouse button
    bool on = false;           // down, on, or an axis held rather than released
};

struct Script {
    std::string file;
    // Command-line options the script is meant to run with, from "options ..." lines before its
    // first command; they apply as if given after the program's own.
    std::vector<std::string> options;
    // The same options line by line, so a bad one is reported with its line.
    struct OptionsLine {
        int line = 0;
        std::vector<std::string> words;
    };
    std::vector<OptionsLine> optionsLines;
    std::vector<Command> commands;
};

// More frames than any run needs (over two weeks at 60 a second); larger counts are refused.
inline constexpr double kMaxScriptFrames = 1e8;
// The same bound for the waits given in seconds, so no wait can run for ever.
inline constexpr double kMaxScriptSeconds = kMaxScriptFrames / 60;
// Script files are small texts; a larger file is not a script.
inline constexpr std::size_t kMaxScriptBytes = 1u << 20;

// Reads `text` as the script named `file`. On a fault returns false and sets `error` to
// "FILE:LINE: message".
bool ParseScript(std::string_view text, const std::string& file, Script& out, std::string& error);
// As ParseScript, from the file at `path`.
bool LoadScript(const std::string& path, Script& out, std::string& error);

// The axes and buttons the script moves must be ones the input map has (a name it lacks would
// move nothing): false with `error` as "FILE:LINE: message" at the first that is not.
bool CheckInputNames(const Script& script, const engine::InputMap& map, std::string& error);

// One line split into words; exposed for tests.
struct Token {
    std::string text;
    bool quoted = false;
};
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error);

}  // namespace bladebolt
