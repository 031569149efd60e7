// Values the content check used to accept though the game could not survive them: each is refused
// with the entry that holds it, through the game's own registrations.
#include <gtest/gtest.h>

#include "GameContentSupport.h"
#include "engine/content/ObjectBuilder.h"

using namespace engine;

namespace bladebolt {
namespace {

using testing::GameContentTest;

// Reads one component and returns the message of the refusal, or an empty string when the values
// were accepted. An accepted value therefore fails its case, as the expected text cannot be found
// in it. Other kinds of exception are not caught and fail the test.
std::string ErrorReading(Runtime& rt, const char* component) {
    // This name begins each message, and the "/c" passed below begins each path, which makes
    // "stage.json: /c/main/maxParticles" for the first case.
    LoadContext ctx("stage.json");
    ObjectBuilder builder(
        ctx, [](std::string) -> GameObject* { return nullptr; },
        [](const GameObject&, Transform*) -> GameObject* { return nullptr; });
    try {
        builder.ReadComponent(rt.CreateStagedObject("Probe"), Json::parse(component), "/c");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

TEST_F(GameContentTest, ValuesTheGameCannotSurviveAreRefused) {
    struct Case {
        const char* component;
        // A part of the message: the path down to the value, array index included, and the value
        // itself. The text stops before the permitted range, so a limit can change without
        // touching the cases. The file name is checked in the first one only.
        const char* expected;
    } cases[] = {
        {R"({"type": "ParticleSystem", "main": {"maxParticles": 2147483647}})",
         "stage.json: /c/main/maxParticles: 2147483647 is outside"},
        {R"({"type": "ParticleSystem", "emission": {"rateOverTime": 2147483647}})",
         "/c/emission/rateOverTime: 2147483647 is outside"},
        {R"({"type": "ParticleSystem", "emission": {"bursts": [{"time": 0, "count": 20000}]}})",
         "/c/emission/bursts/0/count: 20000 is outside"},
        {R"({"type": "BulletsPool", "preloadAmmount": 1000000000})",
         "/c/preloadAmmount: 1000000000 is outside"},
        {R"({"type": "SCR_enemySpawner", "enemySpawnInterval": 0})",
         "/c/enemySpawnInterval: 0 is outside"},
        {R"({"type": "SCR_collectableSpawner", "collectableInterval": -1})",
         "/c/collectableInterval: -1 is outside"},
        {R"({"type": "SCR_enemySpawner", "enemyStockTotal": 2147483647})",
         "/c/enemyStockTotal: 2147483647 is outside"},
        {R"({"type": "SCR_enemyAI", "points": 2147483647})", "/c/points: 2147483647 is outside"},
        {R"({"type": "SCR_characterHealth", "healthMax": 2147483647})",
         "/c/healthMax: 2147483647 is outside"},
        {R"({"type": "SCR_characterMelee", "attackTotal": 0})", "/c/attackTotal: 0 is outside"},
    };
    // All cases run even if one fails, and a failure prints the component beside the message it
    // really gave.
    for (const Case& c : cases) {
        const std::string error = ErrorReading(rt, c.component);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.component << "\n -> " << error;
    }
}

}  // namespace
}  // namespace bladebolt
