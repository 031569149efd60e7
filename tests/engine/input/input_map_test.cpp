/*
 * Checks how input maps are read and what happens to bad ones. Parsing and loading return an error
 * text, which is empty on success, and a refused file must leave the previous map in force.
 * Further tests cover queries for names the map lacks and the conversion between key codes and
 * their names.
 */
#include "engine/input/InputMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

TEST(InputMap, BadFilesAreRefusedWithTheFileAndThePlaceNamed) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Places are written as paths with indexes from zero, so the second button is /buttons/1. The
    // two large numbers fail at different stages: 1e400 does not fit a double and the JSON reader
    // refuses it, while 1e300 fits a double but not a float and is reported with its place.
    const Case cases[] = {
        {R"({"axes": [)", "bad.json: bad JSON"},
        {R"({"axes": [{"name": "H", "sources": [{"type": "keys", "negative": "Foo"}]}]})",
         "bad.json: at /axes/0/sources/0/negative: unknown key \"Foo\""},
        {R"({"buttons": [{"name": "J", "sources": [{"type": "gamepadButton", "button": "z"}]}]})",
         "bad.json: at /buttons/0/sources/0/button: unknown gamepad button \"z\""},
        {R"({"axes": [{"name": "H", "sources": [{"type": "gamepadAxis", "axis": "leftz"}]}]})",
         "bad.json: at /axes/0/sources/0/axis: unknown gamepad axis \"leftz\""},
        {R"({"axes": [{"name": "H", "sources": [{"type": "wheel"}]}]})",
         "bad.json: at /axes/0/sources/0/type: unknown axis source type \"wheel\""},
        {R"({"buttons": [{"name": "J", "sorces": []}]})",
         "bad.json: at /buttons/0/sorces: unknown field"},
        {R"({"buttons": [{"name": "J", "sources": []}, {"name": "J", "sources": []}]})",
         "bad.json: at /buttons/1/name: \"J\" is defined twice"},
        {R"({"axes": [{"name": "H", "gravity": 1e400, "sources": []}]})", "bad.json: bad JSON"},
        {R"({"axes": [{"name": "H", "sensitivity": 1e300, "sources": []}]})",
         "bad.json: at /axes/0/sensitivity: the number is out of range"},
    };
    for (const Case& c : cases) {
        InputMap map;
        map.axes.emplace_back().name = "kept";
        // Finding the text at position 0 makes this a prefix test, so the parser's own details may
        // follow "bad JSON".
        EXPECT_EQ(ParseInputMap(c.json, "bad.json", map).rfind(c.expected, 0), 0u)
            << ParseInputMap(c.json, "bad.json", map);
        ASSERT_EQ(map.axes.size(), 1u) << "a refused file leaves the map alone";
    }
}

TEST(InputMap, LoadingNamesTheFileAndKeepsTheMapInUseOnError) {
    Runtime rt;
    auto& input = rt.GetOrAddSystem<InputSystem>();
    // A good map has to be in use first, since the end of the test checks that it survived both
    // failed loads.
    ASSERT_EQ(input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");

    const std::string missing = ::testing::TempDir() + "no-such-input.json";
    EXPECT_EQ(input.LoadInputMap(missing), missing + ": does not exist");
    const std::string bad = ::testing::TempDir() + "bad-input.json";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(bad)
        << R"({"axes": [{"name": "H", "sources": [{"type": "keys", "positive": "Nope"}]}]})";
    EXPECT_NE(input.LoadInputMap(bad).find(bad + ": at /axes/0/sources/0/positive"),
              std::string::npos);
    std::remove(bad.c_str());

    // D moves Horizontal only if the first map is still there; the bad file defines nothing but H.
    input.SetScriptKey(KeyCode::D, true);
    rt.Step(1 / 60.f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
}

TEST(InputMap, UnknownNamesReadAsNothingAndWarnOnce) {
    LogCapture log;
    // Keeps the expected warnings out of the test output; the capture still counts them.
    Log::SetStderr(false);
    Runtime rt;
    auto& input = rt.GetOrAddSystem<InputSystem>();
    rt.Step(1 / 60.f);
    // Asking three times is what tells a single warning from one per query.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(input.GetAxis("Thrust"), 0.0f);
        EXPECT_FALSE(input.GetButtonDown("Fire"));
    }
    Log::SetStderr(true);
    EXPECT_EQ(log.Count("\"Thrust\""), 1);
    EXPECT_EQ(log.Count("\"Fire\""), 1);
}

TEST(KeyCodeNames, NamesReadBackAndCommonSpellingsAreKnown) {
    // Starts at 1, so the code with value 0 is left out of the round trip.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyName(key)), key) << KeyName(key);
    }
    struct Case {
        const char* name;
        KeyCode key;
    };
    // Covers lower case, a bare digit and the alias Enter for Return; a name that is not known
    // gives None.
    const Case cases[] = {{"a", KeyCode::A},          {"0", KeyCode::Alpha0},
                          {"space", KeyCode::Space},  {"Escape", KeyCode::Escape},
                          {"Enter", KeyCode::Return}, {"LeftShift", KeyCode::LeftShift},
                          {"F12", KeyCode::F12},      {"Left", KeyCode::Left},
                          {"Nope", KeyCode::None},    {"", KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace engine
