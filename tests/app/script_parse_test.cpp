/*
 * Takes scripts from text to commands ready to run. Tokenize splits a line into words, and
 * ParseScript turns lines into commands, keeping leading options in a list of their own;
 * LoadScript does the same from a path. Axis and button names pass the parser unjudged and are
 * held against an input map afterwards by CheckInputNames, while ApplyExtraOptions lays the
 * script's options over those already set. Failures come back as false with a message, which the
 * tests match by its text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "app/Script.h"
#include "engine/input/InputMap.h"

namespace bladebolt {
namespace {

// A # inside quotes is text, while outside it starts a comment. The quoted flag outlives the
// removal of the quotes, so that later steps can still tell "5" from 5.
TEST(ScriptTokenize, QuotesEscapesAndComments) {
    std::vector<Token> t;
    std::string error;
    ASSERT_TRUE(Tokenize(R"(until-log "a \"b\" # c" 5  # trailing comment)", t, error)) << error;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "until-log");
    EXPECT_FALSE(t[0].quoted);
    EXPECT_EQ(t[1].text, R"(a "b" # c)");
    EXPECT_TRUE(t[1].quoted);
    EXPECT_EQ(t[2].text, "5");

    // `t` still holds three tokens here, so an empty result also shows that Tokenize clears its
    // output first.
    ASSERT_TRUE(Tokenize("  # only a comment", t, error));
    EXPECT_TRUE(t.empty());
    // An empty pair of quotes still counts as a token, which lets a script pass an empty argument.
    ASSERT_TRUE(Tokenize(R"(click "")", t, error));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].text, "");

    EXPECT_FALSE(Tokenize(R"(expect-log "open)", t, error));
    EXPECT_EQ(error, "unterminated quote");
    // A quoted text must stand as a word of its own: it may neither start in the middle of a word
    // nor run straight into one.
    EXPECT_FALSE(Tokenize(R"(expect-log ab"c")", t, error));
    EXPECT_FALSE(Tokenize(R"(expect-log "a"b)", t, error));
}

TEST(ScriptParse, ReadsEveryCommandsArguments) {
    const char* text =
        "# a scenario\n"
        "\n"
        "frames 3\n"
        "wait 1.5\r\n"
        "until-log \"hero spawned\" 10\n"
        "until-state hero.health <= 2.5\n"
        "expect-state scene == \"boot\"  # comment\n"
        "key LeftShift down\n"
        "mouse-move 10 -20.5\n"
        "mouse-button 2 up\n"
        "axis Horizontal -0.5\n"
        "axis Horizontal release\n"
        "button Jump down\n"
        "click \"Canvas/Main Menu/Play\"\n"
        "ad-fill off\n"
        "ad-answer watch\n"
        "screenshot out.png\n"
        "dump\n"
        "quit\n";
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript(text, "s.script", s, error)) << error;
    ASSERT_EQ(s.commands.size(), 17u);
    using K = Command::Kind;
    const Command& frames = s.commands[0];
    EXPECT_EQ(frames.kind, K::Frames);
    EXPECT_EQ(frames.line, 3);
    EXPECT_EQ(frames.number, 3);
    // This line ends in \r\n; the carriage return must not end up in the number.
    EXPECT_EQ(s.commands[1].number, 1.5);
    EXPECT_EQ(s.commands[2].name, "hero spawned");
    EXPECT_EQ(s.commands[2].timeout, 10);
    const Command& until = s.commands[3];
    EXPECT_EQ(until.op, CompareOp::LessEqual);
    EXPECT_EQ(until.value.kind, engine::StateValue::Kind::Number);
    // The script line gives no timeout, so this is the default.
    EXPECT_EQ(until.timeout, 30);
    const Command& scene = s.commands[4];
    EXPECT_EQ(scene.value.kind, engine::StateValue::Kind::Text);
    EXPECT_EQ(scene.value.text, "boot");
    // The kept source text ends before the trailing comment and the spaces in front of it.
    EXPECT_EQ(scene.text, "expect-state scene == \"boot\"");
    EXPECT_EQ(s.commands[5].name, "LeftShift");
    EXPECT_TRUE(s.commands[5].on);
    EXPECT_EQ(s.commands[6].number2, -20.5);
    EXPECT_EQ(s.commands[7].button, 2);
    EXPECT_FALSE(s.commands[7].on);
    // For an axis, `on` tells a value being set from a release; the value itself is in `number`.
    EXPECT_TRUE(s.commands[8].on);
    EXPECT_EQ(s.commands[8].number, -0.5);
    EXPECT_FALSE(s.commands[9].on);
    EXPECT_EQ(s.commands[11].name, "Canvas/Main Menu/Play");
    EXPECT_EQ(s.commands[13].name, "watch");
    EXPECT_EQ(s.commands[16].kind, K::Quit);
}

TEST(ScriptParse, ReportsTheFirstBadLine) {
    struct Case {
        const char* line;
        const char* message;  // part of the message after "t.script:2: "
    };
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"\"frames\" 3", "unknown command"},
        {"frames", "frames: expected: frames N"},
        {"frames 2.5", "whole number"},
        {"frames -1", "whole number"},
        {"wait soon", "expected seconds"},
        {"wait -1", "must not be negative"},
        {"until-log", "expected: until-log"},
        {"until-state a == 1 x", "expected seconds"},
        {"expect-state a = 1", "expected one of"},
        {"expect-state a == yes", "expected a number, true, false, null or a quoted text"},
        {"expect-state a \"==\" 1", "expected one of"},
        {"key F13 down", "unknown key \"F13\""},
        {"key A pressed", "expected down or up"},
        {"mouse-move 1", "expected: mouse-move X Y"},
        {"mouse-button 3 down", "expected mouse button 0, 1 or 2"},
        {"axis Horizontal 2", "axis values lie in -1..1"},
        {"button Jump", "expected: button NAME down|up"},
        {"ad-fill yes", "expected on or off"},
        {"ad-answer skip", "expected watch, close or fail"},
        {"focus away", "expected gained or lost"},
        {"dump now", "expected: no arguments"},
        {"expect-log \"unclosed", "unterminated quote"},
        {"options --seed 3", "options: must come before the first command"},
        {"frames 9223372036854775808", "frames: at most 100000000 frames"},
        {"wait 1e308", "wait: at most"},
        {"until-log \"x\" 1e30", "until-log: at most"},
        {"until-state a == 1 1e30", "until-state: at most"},
        {"expect-state a == \"caf\xC3\"", "not valid UTF-8"},
        {"expect-log \"\xED\xA0\x80\"", "not valid UTF-8"},  // a UTF-16 surrogate
        {"click \xC0\xAF", "not valid UTF-8"},               // an overlong '/'
        {"screenshot /home/me/.bashrc", "file name must end in .png"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        const std::string text = std::string("frames 1\n") + c.line + "\nthis would fail too\n";
        EXPECT_FALSE(ParseScript(text, "t.script", s, error)) << c.line;
        EXPECT_EQ(error.rfind("t.script:2: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(ScriptParse, AxesAndButtonsMustBeInTheInputMap) {
    engine::InputMap map;
    map.axes.push_back({.name = "Horizontal"});
    map.buttons.push_back({.name = "Jump"});
    struct Case {
        const char* text;
        const char* error;  // empty: the script passes
    };
    const Case cases[] = {
        {"axis Horizontal 1\nbutton Jump down\nkey Escape down\n", ""},
        {"frames 1\naxis Nope 1\n", "t.script:2: axis: the input map has no axis \"Nope\""},
        {"button Nope down\n", "t.script:1: button: the input map has no button \"Nope\""},
        // An axis name is not a button name, nor the other way round.
        {"button Horizontal up\n", "t.script:1: button:"},
        {"axis Jump release\n", "t.script:1: axis:"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        // Parsing has to succeed even for the rows with unknown names, since only CheckInputNames
        // knows the map.
        ASSERT_TRUE(ParseScript(c.text, "t.script", s, error)) << error;
        EXPECT_EQ(CheckInputNames(s, map, error), *c.error == 0) << c.text;
        if (*c.error) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

TEST(ScriptParse, LeadingOptionsApplyOverTheCommandLine) {
    Script s;
    std::string error;
    ASSERT_TRUE(
        ParseScript("# comment\noptions --autoplay --stage stage2\noptions --seed 9\nquit\n",
                    "t.script", s, error))
        << error;
    // Words from both `options` lines join into one list in script order, and neither line becomes
    // a command.
    EXPECT_EQ(s.options,
              (std::vector<std::string>{"--autoplay", "--stage", "stage2", "--seed", "9"}));
    ASSERT_EQ(s.commands.size(), 1u);

    AppOptions o;
    o.headless = true;
    o.hero = "ranged";
    ASSERT_TRUE(ApplyExtraOptions(s.options, o, error)) << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.stage, "stage2");
    EXPECT_EQ(o.seed, 9u);
    EXPECT_TRUE(o.headless);  // untouched by the script
    EXPECT_EQ(o.hero, "ranged");
    EXPECT_FALSE(ApplyExtraOptions({"--hero", "wizard"}, o, error));
    EXPECT_FALSE(error.empty());
}

TEST(ScriptParse, MissingFileIsAnError) {
    Script s;
    std::string error;
    EXPECT_FALSE(LoadScript("/nonexistent/dir/x.script", s, error));
    EXPECT_NE(error.find("/nonexistent/dir/x.script"), std::string::npos) << error;
}

TEST(ScriptParse, OnlyARegularFileIsAScript) {
    const std::string dir = ::testing::TempDir() + "bb-script-dir";
    const std::string fifo = ::testing::TempDir() + "bb-script-fifo";
    std::filesystem::create_directories(dir);
    // mkfifo fails if the path exists, so a pipe left by an interrupted run has to go first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir, fifo}) {  // a FIFO without a writer must not block
        Script s;
        std::string error;
        EXPECT_FALSE(LoadScript(path, s, error)) << path;
        EXPECT_NE(error.find(path + ": the script file is not a regular file"), std::string::npos)
            << error;
    }
    std::filesystem::remove_all(dir);
    std::filesystem::remove(fifo);
}

TEST(ScriptParse, AByteOrderMarkAndUtf8TextAreFine) {
    Script s;
    std::string error;
    // Unless the three bytes of the mark are skipped, they would stick to `frames` and make it an
    // unknown command. The literal is split after \xBF because a hex escape takes in every hex
    // digit that follows, and the f of `frames` is one.
    ASSERT_TRUE(
        ParseScript("\xEF\xBB\xBF"
                    "frames 1\nexpect-log \"caf\xC3\xA9 \xF0\x9F\x97\xA1\"\n",
                    "t.script", s, error))
        << error;
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[1].name, "caf\xC3\xA9 \xF0\x9F\x97\xA1");
}

}  // namespace
}  // namespace bladebolt
