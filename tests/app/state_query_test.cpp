/*
 * Checks the two halves of a state query: finding a value in a state dump by its dotted path, and
 * comparing a found value with an expected one. The dump is filled either by capturing a live
 * runtime and its prefs or straight from JSON text. Lookup turns a path into a StateValue or an
 * error, and Compare applies a parsed operator to two such values. Both are driven by tables, so a
 * new rule is mostly a new row.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Comparison.h"
#include "engine/content/PrefStore.h"
#include "engine/core/Runtime.h"
#include "engine/debug/StateDump.h"

namespace bladebolt {
namespace {

using engine::StateValue;

TEST(Compare, Table) {
    const StateValue n1 = StateValue::Number(1), n2 = StateValue::Number(2);
    const StateValue a = StateValue::Text("a"), b = StateValue::Text("b");
    const StateValue yes = StateValue::Bool(true), no = StateValue::Bool(false);
    const StateValue null = StateValue::Null();
    struct Case {
        StateValue found;
        const char* op;
        StateValue expected;
        bool holds;
    };
    // The tolerance lies between 0.005 and 0.1 for values near 100, and it still covers 1e-7
    // against 0, where a purely relative one would shrink to nothing. Values of different kinds
    // are unequal and have no order: the number 1 and the text "1" satisfy != but neither == nor
    // <.
    const Case cases[] = {
        {n1, "==", n1, true},
        {n1, "!=", n2, true},
        {n1, "<", n2, true},
        {n2, "<", n2, false},
        {n2, "<=", n2, true},
        {n2, ">", n1, true},
        {n1, ">=", n2, false},
        // Floats within the tolerance are equal, and so neither less nor greater.
        {StateValue::Number(100.0), "==", StateValue::Number(100.005), true},
        {StateValue::Number(100.0), "<", StateValue::Number(100.005), false},
        {StateValue::Number(100.0), "<=", StateValue::Number(100.005), true},
        {StateValue::Number(1e-7), "==", StateValue::Number(0), true},
        {StateValue::Number(100.0), "==", StateValue::Number(100.1), false},
        {a, "==", a, true},
        {a, "<", b, true},
        {a, "!=", b, true},
        {yes, "==", yes, true},
        {yes, "!=", no, true},
        {yes, "<", no, false},
        {null, "==", null, true},
        {null, "!=", n1, true},
        {n1, "==", StateValue::Text("1"), false},
        {n1, "<", StateValue::Text("2"), false},
        {n1, "!=", StateValue::Text("1"), true},
    };
    for (const Case& c : cases) {
        CompareOp op{};
        // ASSERT ends the test here, because comparing with an operator that was not parsed would
        // say nothing about the row.
        ASSERT_TRUE(ParseCompareOp(c.op, op)) << c.op;
        EXPECT_EQ(CompareOpText(op), c.op);
        EXPECT_EQ(Compare(c.found, op, c.expected), c.holds)
            << c.found.Describe() << " " << c.op << " " << c.expected.Describe();
    }
    CompareOp op{};
    EXPECT_FALSE(ParseCompareOp("=", op));
}

TEST(StateDump, EngineMembersAndPrefs) {
    engine::Runtime rt;
    // Each 0.5 s step counts as 1/3 s, so three of them add up to 1.0 and not 1.5. The time scale
    // is changed after the steps so that it cannot affect this sum.
    for (int i = 0; i < 3; ++i) rt.Step(0.5f);
    rt.time().timeScale = 0.5f;
    engine::PrefStore prefs;
    prefs.SetInt("coins", 7);
    prefs.SetFloat("volume", 0.25f);
    prefs.SetString("hero", "melee");

    engine::StateDump dump;
    dump.Capture(rt, prefs);
    const nlohmann::json& j = dump.json();
    EXPECT_EQ(j["frame"], 3);
    EXPECT_NEAR(j["time"].get<double>(), 1.0, 1e-6);  // each frame is capped at 1/3 s
    // 0.5 and 0.25 are exact in binary, so these floats survive the conversion to JSON and can be
    // compared without a tolerance.
    EXPECT_EQ(j["timeScale"], 0.5);
    EXPECT_TRUE(j["scene"].is_null());
    EXPECT_EQ(j["prefs"], nlohmann::json({{"coins", 7}, {"volume", 0.25}, {"hero", "melee"}}));
    EXPECT_EQ(dump.Compact().front(), '{');
    EXPECT_EQ(dump.Compact().find('\n'), std::string::npos);
}

TEST(StateDump, DottedPaths) {
    engine::StateDump dump;
    dump.json() = nlohmann::json::parse(R"({
        "hero": {"health": 3, "name": "Kai", "alive": true},
        "enemies": [{"x": 1.5}, {"x": -2}],
        "boss": null,
        "stats": {"length": 9, "kills": 4}
    })");
    // A null that is present is described as "null", so it stays distinct from a path that leads
    // nowhere.
    struct Case {
        const char* path;
        const char* described;  // empty: nothing there
    };
    // The word length gives the characters of a string, the elements of an array or the members of
    // an object, here 3, 2 and 3. A number has no length, and an array takes an index and not a
    // member name.
    const Case cases[] = {
        {"hero.health", "3"},
        {"hero.name", "\"Kai\""},
        {"hero.name.length", "3"},
        {"hero.alive", "true"},
        {"enemies.length", "2"},
        {"enemies.1.x", "-2"},
        {"enemies.0", R"({"x":1.5})"},
        {"boss", "null"},
        {"stats.length", "9"},  // a member of that name wins over the size
        {"hero.length", "3"},
        {"enemies.2.x", ""},
        {"enemies.x", ""},
        {"hero.mana", ""},
        {"boss.health", ""},
        {"hero.health.length", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        StateValue v;
        std::string error;
        const bool found = dump.Lookup(c.path, v, error);
        EXPECT_EQ(found, *c.described != '\0') << c.path;
        if (found)
            EXPECT_EQ(v.Describe(), c.described) << c.path;
        else
            EXPECT_FALSE(error.empty()) << c.path;
    }
    StateValue v;
    std::string error;
    dump.Lookup("boss.health", v, error);
    // The error names the part of the path where the walk stopped, not the full path that was
    // asked for.
    EXPECT_EQ(error, "null at boss");
}

}  // namespace
}  // namespace bladebolt
