// The one file that includes CLI11: it is slow to compile.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>

#include <fmt/format.h>

#include "engine/capture/CaptureSettings.h"
#include "engine/core/Application.h"
#include "engine/render/Screen.h"

namespace bladebolt {
namespace {

// "1280x720" into its two positive numbers.
bool ParseWindowSize(const std::string& s, int& w, int& h) {
    // The first x splits the text and each side must then be a whole number, so "1280x720x2"
    // fails: its second part, "720x2", stops at the next x.
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    // from_chars takes no leading spaces or plus sign and reports overflow through ec. Comparing
    // end with the end of the part refuses trailing text such as "720p". A number can reach out
    // before a later test fails: "12x" leaves w at 12, so w and h mean something only when the
    // result is true.
    auto number = [](std::string_view part, int& out) {
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size() && out > 0;
    };
    const std::string_view view(s);
    return number(view.substr(0, x), w) && number(view.substr(x + 1), h);
}

// Frame counts and durations must be above zero; a zero limit would mean "no limit".
CLI::Validator Positive() {
    // An empty string is how a validator says yes; other text becomes the error. Parsing as double
    // lets one check serve both the whole --frames and the fractional --seconds. "nan" parses too,
    // but fails v > 0.
    return CLI::Validator(
        [](std::string& s) {
            double v = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            const bool ok = ec == std::errc() && end == s.data() + s.size() && v > 0;
            return ok ? std::string() : "expected a number above 0, found " + s;
        },
        "> 0");
}

// An empty folder or file name would silently mean "the default" or "none".
CLI::Validator NotEmpty() {
    return CLI::Validator(
        [](std::string& s) { return s.empty() ? std::string("must not be empty") : std::string(); },
        "");
}

// Video sizes are even on both sides (4:2:0 pictures halve them) and within what the encoders
// are asked to take.
bool ParseCaptureSize(const std::string& s, int& w, int& h) {
    // The size must parse first, since the later tests read w and h. 1280x720 passes the even
    // test, 1280x721 does not.
    return ParseWindowSize(s, w, h) && w % 2 == 0 && h % 2 == 0 && w <= engine::kMaxCaptureWidth &&
           h <= engine::kMaxCaptureHeight;
}

CLI::Validator VideoFile() {
    return CLI::Validator(
        [](std::string& s) {
            // Only the name is judged here; the file is not opened.
            return engine::ContainerForPath(s) != engine::VideoContainer::None
                       ? std::string()
                       : "expected a .webm or .mp4 file, found " + s;
        },
        "FILE.webm|FILE.mp4");
}

// What the options write besides AppOptions: sizes given as text.
struct SizeTexts {
    // Each stays empty when its option is not given, which ApplySizes takes as "leave the size
    // alone".
    std::string window;
    std::string capture;
};

// The app keeps references to o and sizes and writes them while parsing, so both must outlive the
// parse.
void AddCaptureOptions(CLI::App& app, AppOptions& o, SizeTexts& sizes) {
    app.add_option("--capture", o.captureFile,
                   "Film the run to FILE (.webm: VP8 and Opus, .mp4: H.264 and AAC)")
        ->check(VideoFile());
    app.add_option("--capture-size", sizes.capture, "Video size (default: the window's)")
        ->check([](const std::string& s) {
            // These numbers are thrown away: the check only accepts or refuses, and ApplySizes
            // parses the text again to store it.
            int w = 0, h = 0;
            return ParseCaptureSize(s, w, h)
                       ? std::string()
                       : fmt::format("expected WxH with even sides up to {}x{}, e.g. 1280x720",
                                     engine::kMaxCaptureWidth, engine::kMaxCaptureHeight);
        });
    app.add_option("--capture-fps", o.captureFps, "Video frame rate: 30 or 60")
        ->check(CLI::IsMember({30, 60}));
}

// Shared by the command line and a script's options lines, so an option added here works in both.
// An option that is not given leaves its field in o as it was.
void AddOptions(CLI::App& app, AppOptions& o, SizeTexts& sizes) {
    std::string& window = sizes.window;
    app.add_flag("--headless", o.headless, "Run without a window, GL or sound");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(Positive());
    app.add_option("--seconds", o.seconds, "Stop after S seconds of unscaled time")
        ->check(Positive());
    app.add_option("--seed", o.seed, "Seed the random generator (0 to 4294967295)");
    app.add_option("--data-dir", o.dataDir, "Preference store and saved data")->check(NotEmpty());
    app.add_option("--content", o.contentDir, "Content folder")->check(NotEmpty());
    app.add_option("--log", o.logFile, "Also write the log to FILE");
    app.add_option("--script", o.scriptFile, "Run an automation script")->check(NotEmpty());
    // excludes("--script") looks the option up by name, so --script has to be added before
    // --replay. Exclusions hold within one parse: a script's own options line can still name a
    // replay, as it is parsed by a separate app.
    CLI::Option* record =
        app.add_option("--record", o.recordFile, "Record a replay of this run to FILE")
            ->check(NotEmpty());
    // A replay brings its own run: its options, its input and no script.
    app.add_option("--replay", o.replayFile, "Play the replay FILE back and check its states")
        ->check(NotEmpty())
        ->excludes(record)
        ->excludes("--script");
    app.add_flag("--replay-anyway", o.replayAnyway,
                 "Play a replay made by another version or from other content");
    app.add_flag("--validate-content", o.validateContent, "Load every content file and stop");
    app.add_flag("--show-fps", o.showFps, "Draw frame time and frames per second in a corner");
    app.add_option("--profile", o.profileFile,
                   "Write every frame's phase times to FILE (CSV) and print a summary at exit")
        ->check(NotEmpty());
    app.add_flag("--uncapped", o.uncapped, "No vsync and no frame cap (for measuring)");
    app.add_flag("--fixed-step", o.fixedStep,
                 "Every frame steps 1/60 s of game time, however long it takes (repeatable runs)");
    app.add_option("--window", window, "Window size, e.g. 1280x720")
        ->check([](const std::string& s) {
            int w = 0, h = 0;
            if (!ParseWindowSize(s, w, h)) return std::string("expected WxH, e.g. 1280x720");
            if (w > engine::kMaxScreenSide || h > engine::kMaxScreenSide)
                return fmt::format("sides of at most {} pixels, found {}", engine::kMaxScreenSide,
                                   s);
            return std::string();
        });
    app.add_flag("--fullscreen", o.fullscreen, "Full-screen window");
    app.add_option("--stage", o.stage, "Start at this stage");
    app.add_option("--hero", o.hero, "Hero to play")->check(CLI::IsMember({"melee", "ranged"}));
    app.add_flag("--touch", o.touch, "Show the on-screen touch controls");
    app.add_flag("--autoplay", o.autoplay, "Let the game play itself");
    // NotEmpty is left off on purpose: an empty address has a meaning of its own, different from
    // an unset one.
    app.add_option("--settings-url", o.settingsUrl,
                   "Base address of the remote settings server (\"\" for none)");
    AddCaptureOptions(app, o, sizes);
}

// Results are ignored because the options' checks have already accepted the same texts. A script
// line without --window keeps the size from the command line; one with --window 800x600 replaces
// both sides.
void ApplySizes(const SizeTexts& sizes, AppOptions& o) {
    if (!sizes.window.empty()) ParseWindowSize(sizes.window, o.windowWidth, o.windowHeight);
    if (!sizes.capture.empty()) ParseCaptureSize(sizes.capture, o.captureWidth, o.captureHeight);
}

}  // namespace

// Returns -1 to go on, else the exit code: 0 after help or version, kExitUsage after a bad option.
int ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                     std::ostream& err) {
    const std::string name(engine::Application::productName());
    CLI::App app(name + ", a real-time action game", "bladebolt");
    SizeTexts sizes;
    AddOptions(app, options, sizes);
    app.set_version_flag("--version", fmt::format("{} {}", name, engine::Application::version()));
    // CallForHelp and CallForVersion derive from ParseError, so their handlers must come first;
    // otherwise --help would be reported as a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "bladebolt: " << e.what() << "\n\n" << app.help();
        return kExitUsage;
    }
    ApplySizes(sizes, options);
    return -1;
}

// RunGame calls this once per options line on the same options, so a later line overrides an
// earlier one. On false, error is set and options may already hold some of the line's values.
bool ApplyExtraOptions(const std::vector<std::string>& args, AppOptions& options,
                       std::string& error) {
    CLI::App app("bladebolt");
    SizeTexts sizes;
    AddOptions(app, options, sizes);
    // The vector overload reads from the back: {"--frames", "60"} must go in as {"60",
    // "--frames"}. No program name is expected among the words.
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them backwards
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    ApplySizes(sizes, options);
    return true;
}

}  // namespace bladebolt
