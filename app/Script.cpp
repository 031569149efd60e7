/*
 * Turns the text of an automation script into start-up option words and a list of commands, with
 * line numbers kept for error messages. LoadScript reads the file and passes it to ParseScript,
 * which tries a line first as an options line and then as a command. ParseLine looks its first
 * word up in kCommands and runs that row's parser on the remaining tokens. The parsers return a
 * message, empty for success, and the first message ends the parse. CheckInputNames is a separate
 * pass over a parsed script, since it needs an input map.
 */
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/FileRead.h"
#include "engine/input/InputMap.h"

namespace bladebolt {
namespace {

using Args = std::vector<Token>;
using Kind = Command::Kind;
// Fills the command from its arguments; returns what is wrong, or nothing.
using ArgParser = std::string (*)(const Args& args, Command& c);

// '\r' counts as space because ParseScript splits at '\n' only: a line ending in "\r\n" would
// otherwise carry the '\r' into its last word.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A quoted token is text, even "5". `out` may have been written although the result is false, as
// for "5s", so callers must look at the result first.
bool ParseNumber(const Token& t, double& out) {
    if (t.quoted || t.text.empty()) return false;
    const char* begin = t.text.data();
    const char* end = begin + t.text.size();
    // std::from_chars takes a leading minus but no plus, so the plus is skipped by hand.
    if (*begin == '+') ++begin;
    auto [stop, ec] = std::from_chars(begin, end, out);
    // The whole token must be used up, which refuses "5s"; isfinite refuses "inf" and "nan", which
    // from_chars accepts.
    return ec == std::errc() && stop == end && std::isfinite(out);
}

// The sizes are compared first because this form of std::equal trusts `b` to be as long as `a`.
// The casts keep bytes above 0x7F from reaching std::tolower as negative values.
bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A single character has to be a letter or digit; longer names are looked up in the list without
// regard to case, so "space" passes.
bool KnownKey(std::string_view name) {
    static constexpr std::string_view kNamed[] = {"Space",     "Escape",     "Return", "Tab",
                                                  "Left",      "Right",      "Up",     "Down",
                                                  "LeftShift", "LeftControl"};
    if (name.size() == 1) return std::isalnum(static_cast<unsigned char>(name[0])) != 0;
    return std::any_of(std::begin(kNamed), std::end(kNamed),
                       [&](std::string_view k) { return IEquals(k, name); });
}

// Both bounds are inclusive. Parsers call this before they index `a`, so it is what keeps a[0],
// a[1] and so on in range.
std::string Count(const Args& a, size_t min, size_t max, std::string_view usage) {
    if (a.size() >= min && a.size() <= max) return {};
    return fmt::format("expected: {}", usage);
}

// One of two words; `on` is true for the first.
std::string Choice(const Token& t, std::string_view first, std::string_view second, bool& on) {
    if (!t.quoted && t.text == first) {
        on = true;
    } else if (!t.quoted && t.text == second) {
        on = false;
    } else {
        return fmt::format("expected {} or {}, found \"{}\"", first, second, t.text);
    }
    return {};
}

std::string Number(const Token& t, double& out, std::string_view what) {
    if (ParseNumber(t, out)) return {};
    return fmt::format("expected {}, found \"{}\"", what, t.text);
}

// Zero is allowed, and so is exactly kMaxScriptSeconds.
std::string Seconds(const Token& t, double& out) {
    if (std::string e = Number(t, out, "seconds"); !e.empty()) return e;
    if (out < 0) return fmt::format("seconds must not be negative, found {}", t.text);
    if (out > kMaxScriptSeconds)
        return fmt::format("at most {} seconds, found {}", kMaxScriptSeconds, t.text);
    return {};
}

// The order decides the type: quotes are tested first, so "true" or "5" in quotes stays text while
// the bare words become a boolean and a number. A bare word that fits nothing is an error, not
// text.
std::string Value(const Token& t, engine::StateValue& out) {
    double n = 0;
    if (t.quoted)
        out = engine::StateValue::Text(t.text);
    else if (t.text == "true" || t.text == "false")
        out = engine::StateValue::Bool(t.text == "true");
    else if (t.text == "null")
        out = engine::StateValue::Null();
    else if (ParseNumber(t, n))
        out = engine::StateValue::Number(n);
    else
        return fmt::format("expected a number, true, false, null or a quoted text, found \"{}\"",
                           t.text);
    return {};
}

// Reads a[0] to a[2] unchecked; UntilState and ExpectState count the arguments before they call
// it.
std::string Comparison(const Args& a, Command& c) {
    c.name = a[0].text;
    if (c.name.empty()) return "expected a state path";
    // A quoted operator is refused even when its text is a valid one.
    if (!ParseCompareOp(a[1].text, c.op) || a[1].quoted)
        return fmt::format("expected one of == != < <= > >=, found \"{}\"", a[1].text);
    return Value(a[2], c.value);
}

std::string Frames(const Args& a, Command& c) {
    if (auto e = Count(a, 1, 1, "frames N"); !e.empty()) return e;
    // The count is held as a double, so wholeness is tested against its floor: "1e2" passes as
    // 100, "2.5" fails, and 0 is accepted.
    if (!ParseNumber(a[0], c.number) || c.number < 0 || c.number != std::floor(c.number))
        return fmt::format("expected a whole number of frames, found \"{}\"", a[0].text);
    if (c.number > kMaxScriptFrames)
        return fmt::format("at most {} frames, found {}", kMaxScriptFrames, a[0].text);
    return {};
}

std::string Wait(const Args& a, Command& c) {
    if (auto e = Count(a, 1, 1, "wait SECONDS"); !e.empty()) return e;
    return Seconds(a[0], c.number);
}

std::string UntilLog(const Args& a, Command& c) {
    if (auto e = Count(a, 1, 2, "until-log \"TEXT\" [SECONDS]"); !e.empty()) return e;
    c.name = a[0].text;
    // Without the second argument c.timeout keeps the value a new Command starts with.
    return a.size() == 2 ? Seconds(a[1], c.timeout) : "";
}

std::string UntilState(const Args& a, Command& c) {
    if (auto e = Count(a, 3, 4, "until-state PATH OP VALUE [SECONDS]"); !e.empty()) return e;
    if (auto e = Comparison(a, c); !e.empty()) return e;
    return a.size() == 4 ? Seconds(a[3], c.timeout) : "";
}

std::string LogText(const Args& a, Command& c) {
    if (auto e = Count(a, 1, 1, "a quoted log text"); !e.empty()) return e;
    c.name = a[0].text;
    return {};
}

std::string ExpectState(const Args& a, Command& c) {
    if (auto e = Count(a, 3, 3, "expect-state PATH OP VALUE"); !e.empty()) return e;
    return Comparison(a, c);
}

std::string NoArgs(const Args& a, Command&) {
    return Count(a, 0, 0, "no arguments");
}

std::string Key(const Args& a, Command& c) {
    if (auto e = Count(a, 2, 2, "key NAME down|up"); !e.empty()) return e;
    if (!KnownKey(a[0].text)) return fmt::format("unknown key \"{}\"", a[0].text);
    // The name is kept as the script spelled it; KnownKey ignores case but does not normalise it.
    c.name = a[0].text;
    return Choice(a[1], "down", "up", c.on);
}

std::string MouseMove(const Args& a, Command& c) {
    if (auto e = Count(a, 2, 2, "mouse-move X Y"); !e.empty()) return e;
    if (auto e = Number(a[0], c.number, "a pixel position"); !e.empty()) return e;
    return Number(a[1], c.number2, "a pixel position");
}

std::string MouseButton(const Args& a, Command& c) {
    if (auto e = Count(a, 2, 2, "mouse-button 0|1|2 down|up"); !e.empty()) return e;
    // The length test comes before the character is read, so an empty or longer argument never
    // reaches the digit arithmetic below.
    if (a[0].quoted || a[0].text.size() != 1 || a[0].text[0] < '0' || a[0].text[0] > '2')
        return fmt::format("expected mouse button 0, 1 or 2, found \"{}\"", a[0].text);
    c.button = a[0].text[0] - '0';
    return Choice(a[1], "down", "up", c.on);
}

std::string Axis(const Args& a, Command& c) {
    if (auto e = Count(a, 2, 2, "axis NAME VALUE|release"); !e.empty()) return e;
    c.name = a[0].text;
    // A release returns before `on` and the number are set. That keeps "axis NAME 0", which holds
    // the axis at zero with `on` true, distinct from "axis NAME release".
    if (!a[1].quoted && a[1].text == "release") return {};
    c.on = true;
    if (auto e = Number(a[1], c.number, "an axis value or release"); !e.empty()) return e;
    // Both ends are allowed: -1 and 1 pass, 1.5 is refused.
    return std::abs(c.number) > 1 ? fmt::format("axis values lie in -1..1, found {}", a[1].text)
                                  : "";
}

std::string Button(const Args& a, Command& c) {
    if (auto e = Count(a, 2, 2, "button NAME down|up"); !e.empty()) return e;
    c.name = a[0].text;
    return Choice(a[1], "down", "up", c.on);
}

std::string OneName(const Args& a, Command& c) {
    if (auto e = Count(a, 1, 1, "one argument"); !e.empty()) return e;
    c.name = a[0].text;
    return c.name.empty() ? "expected a non-empty argument" : "";
}

std::string ScreenshotFile(const Args& a, Command& c) {
    if (auto e = OneName(a, c); !e.empty()) return e;
    const std::string_view ext = ".png";
    // The name must be longer than the extension, so ".png" alone is refused; the same test keeps
    // the subtraction in substr from wrapping round on a short name. "a.PNG" passes, as case is
    // ignored.
    const bool png = c.name.size() > ext.size() &&
                     IEquals(std::string_view(c.name).substr(c.name.size() - 4), ext);
    return png ? "" : fmt::format("the picture's file name must end in .png, found \"{}\"", c.name);
}

std::string AdFill(const Args& a, Command& c) {
    if (auto e = Count(a, 1, 1, "ad-fill on|off"); !e.empty()) return e;
    return Choice(a[0], "on", "off", c.on);
}

std::string AdAnswer(const Args& a, Command& c) {
    if (auto e = Count(a, 1, 1, "ad-answer watch|close|fail"); !e.empty()) return e;
    const std::string& w = a[0].text;
    if (a[0].quoted || (w != "watch" && w != "close" && w != "fail"))
        return fmt::format("expected watch, close or fail, found \"{}\"", w);
    c.name = w;
    return {};
}

std::string Focus(const Args& a, Command& c) {
    if (auto e = Count(a, 1, 1, "focus lost|gained"); !e.empty()) return e;
    // The usage text names "lost" first, but Choice sets `on` for its first word, so `on` means
    // the focus was gained.
    return Choice(a[0], "gained", "lost", c.on);
}

struct CommandSpec {
    std::string_view word;
    Kind kind;
    ArgParser parse;
};

// A word missing here is reported as unknown. Rows may share a parser, as expect-log and
// expect-no-log do; then only the kind tells the commands apart.
constexpr CommandSpec kCommands[] = {
    {"frames", Kind::Frames, Frames},
    {"wait", Kind::Wait, Wait},
    {"until-log", Kind::UntilLog, UntilLog},
    {"until-state", Kind::UntilState, UntilState},
    {"expect-log", Kind::ExpectLog, LogText},
    {"expect-no-log", Kind::ExpectNoLog, LogText},
    {"expect-state", Kind::ExpectState, ExpectState},
    {"dump", Kind::Dump, NoArgs},
    {"key", Kind::Key, Key},
    {"mouse-move", Kind::MouseMove, MouseMove},
    {"mouse-button", Kind::MouseButton, MouseButton},
    {"axis", Kind::Axis, Axis},
    {"button", Kind::Button, Button},
    {"click", Kind::Click, OneName},
    {"ad-fill", Kind::AdFill, AdFill},
    {"ad-answer", Kind::AdAnswer, AdAnswer},
    {"focus", Kind::Focus, Focus},
    {"screenshot", Kind::Screenshot, ScreenshotFile},
    {"quit", Kind::Quit, NoArgs},
};

// Parses one line into `out`; `isCommand` stays false for a blank or comment line.
std::string ParseLine(std::string_view line, Command& out, bool& isCommand) {
    std::vector<Token> tokens;
    std::string error;
    isCommand = false;
    if (!Tokenize(line, tokens, error)) return error;
    if (tokens.empty()) return {};
    const Token& word = tokens.front();
    // Command words are matched exactly, unlike key names: "Wait" is unknown.
    const auto* spec = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const CommandSpec& s) { return s.word == word.text; });
    if (word.quoted || spec == std::end(kCommands))
        return fmt::format("unknown command \"{}\"", word.text);
    out.kind = spec->kind;
    // Rebuilds the command on one line with single spaces and no comment: `wait   2  # pause`
    // becomes `wait 2`.
    for (const Token& t : tokens) {
        if (!out.text.empty()) out.text += ' ';
        out.text += t.quoted ? "\"" + t.text + "\"" : t.text;
    }
    const Args args(tokens.begin() + 1, tokens.end());
    if (std::string e = spec->parse(args, out); !e.empty())
        return fmt::format("{}: {}", word.text, e);
    isCommand = true;
    return {};
}

}  // namespace

// Splits on spaces outside quotes and remembers which tokens were quoted, since the parsers treat
// a quoted word as text. An empty pair of quotes still gives a token, with empty text.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // A '#' outside quotes ends the line even straight after a word: `dump#x` gives the token
        // "dump", then stops here.
        if (line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            for (++i;; ++i) {
                if (i >= line.size()) {
                    error = "unterminated quote";
                    return false;
                }
                if (line[i] == '"') break;
                // A backslash escapes only a quote or another backslash; before other characters
                // it is kept, so "a\b" holds all three characters.
                if (line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                t.text += line[i];
            }
            ++i;
            // Without this check `"a"b` would silently become two arguments.
            if (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
                error = "expected a space after the closing quote";
                return false;
            }
        } else {
            while (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    error = "a quote may only start an argument";
                    return false;
                }
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

namespace {
// An "options" line, or "record FILE" / "replay FILE" (the same as options --record FILE and
// options --replay FILE): false when `line` is something else.
bool ParseOptionsLine(std::string_view line, int lineNo, Script& out, std::string& error) {
    std::vector<Token> tokens;
    std::string ignored;
    // A line that cannot be split is passed over here, so that ParseLine meets the same fault and
    // reports it.
    if (!Tokenize(line, tokens, ignored) || tokens.empty() || tokens[0].quoted) return false;
    const std::string& word = tokens[0].text;
    const bool replayLine = word == "record" || word == "replay";
    if (word != "options" && !replayLine) return false;
    // The result stays true with `error` filled: the line was an options line, but a bad one. The
    // caller must therefore test both, and must pass `error` in empty.
    if (!out.commands.empty())
        error = word + ": must come before the first command";
    else if (replayLine && tokens.size() != 2)
        error = fmt::format("expected: {} FILE", word);
    else if (tokens.size() < 2)
        error = "options: expected options OPTION...";
    Script::OptionsLine& entry = out.optionsLines.emplace_back();
    entry.line = lineNo;
    // "record run.dat" is stored as the words "--record" and "run.dat".
    if (replayLine) entry.words.push_back("--" + word);
    for (size_t i = 1; i < tokens.size(); ++i) entry.words.push_back(tokens[i].text);
    // The words are kept twice: by line, with the line number, and as one flat list in script
    // order.
    out.options.insert(out.options.end(), entry.words.begin(), entry.words.end());
    return true;
}

// Every message quotes script text, and the state dump it is compared with is JSON: both need
// valid UTF-8.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the number of following bytes, the smallest code point allowed at
        // that length and the top bits. For C3 A9: one more byte, code 3, then (3 << 6) | 0x29 =
        // 0xE9, which is above the minimum 0x80. C0 80 gives 0 and is refused as overlong.
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = c & 0x07u;
        } else {
            return false;
        }
        if (s.size() - i <= extra) return false;  // cut off before its last byte
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            code = (code << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, UTF-16 surrogates and code points past Unicode are not UTF-8.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

// Clears what `out` held before, so a Script can be reused. After a failure it still holds the
// lines read up to the fault and should not be run.
bool ParseScript(std::string_view text, const std::string& file, Script& out, std::string& error) {
    out.file = file;
    out.options.clear();
    out.optionsLines.clear();
    out.commands.clear();
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no command.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    int lineNo = 0;
    size_t pos = 0;
    // The `<=` lets a last line without '\n' and an empty text through the same path. For "a\n"
    // the second round starts at pos 2, the size, sees an empty line and moves pos to 3, which
    // ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string e;
        // Checked before anything else because later messages quote the line; comments must be
        // valid UTF-8 too.
        if (!ValidUtf8(line)) {
            error = fmt::format("{}:{}: the line is not valid UTF-8", file, lineNo);
            return false;
        }
        // Has to come before ParseLine, whose table has no options, record or replay and would
        // call them unknown commands.
        if (ParseOptionsLine(line, lineNo, out, e)) {
            if (e.empty()) continue;
            error = fmt::format("{}:{}: {}", file, lineNo, e);
            return false;
        }
        Command c;
        bool isCommand = false;
        if (e = ParseLine(line, c, isCommand); !e.empty()) {
            error = fmt::format("{}:{}: {}", file, lineNo, e);
            return false;
        }
        if (!isCommand) continue;
        c.line = lineNo;
        out.commands.push_back(std::move(c));
    }
    return true;
}

// Names must match the map exactly, case included. It stops at the first axis or button the map
// lacks; other kinds of command are skipped.
bool CheckInputNames(const Script& script, const engine::InputMap& map, std::string& error) {
    const auto has = [](const auto& defs, const std::string& name) {
        return std::any_of(defs.begin(), defs.end(), [&](const auto& d) { return d.name == name; });
    };
    for (const Command& c : script.commands) {
        const bool axis = c.kind == Kind::Axis;
        if (!axis && c.kind != Kind::Button) continue;
        if (axis ? has(map.axes, c.name) : has(map.buttons, c.name)) continue;
        error = fmt::format("{}:{}: {}: the input map has no {} \"{}\"", script.file, c.line,
                            axis ? "axis" : "button", axis ? "axis" : "button", c.name);
        return false;
    }
    return true;
}

bool LoadScript(const std::string& path, Script& out, std::string& error) {
    std::string text;
    // The size limit is handed to the reader, so a file over it is reported as a read failure and
    // never parsed.
    if (const auto st = engine::ReadWholeFile(path, kMaxScriptBytes, text);
        st != engine::FileReadStatus::Ok) {
        error = fmt::format("{}: the script file {}", path, engine::Describe(st));
        return false;
    }
    return ParseScript(text, path, out, error);
}

}  // namespace bladebolt
