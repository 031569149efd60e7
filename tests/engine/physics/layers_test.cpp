/*
 * Checks the lookup between layer names and indices, the masks built from them, and loading a
 * layer table from JSON. The table is static state behind LayerMask, so what one test loads would
 * reach the next unless the fixture reset it. LoadLayers answers with an empty text on success and
 * with an error message otherwise, which the tests compare directly.
 */
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/support/ScratchDir.h"

namespace engine {
namespace {

const std::string kShippedTable = std::string(BB_SOURCE_CONTENT_DIR) + "/layers.json";

class LayersTest : public ::testing::Test {
  protected:
    void TearDown() override { LayerMask::ResetLayers(); }
    std::string Write(const std::string& text) {
        // Numbered names keep the files of one test apart, so a path found in an error belongs to
        // the case that was just loaded.
        const std::string path = (dir_ / (std::to_string(counter_++) + ".json")).string();
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the caller loads the path.
        std::ofstream(path) << text;
        return path;
    }
    test::ScratchDir dir_{"bb-layers"};
    int counter_ = 0;
};

TEST_F(LayersTest, NamesAndMasks) {
    ASSERT_EQ(LayerMask::LoadLayers(kShippedTable), "");
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(12), "Collectable");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    // An index past 31 gives an empty name, just like the unnamed layer 3.
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // The unknown name adds no bit: 512 | 1024 = 1536.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Enemy", "Unknown"}), (1 << 9) | (1 << 10));
    EXPECT_FALSE(LayerMask(Physics::DefaultRaycastLayers).Contains(2));
    EXPECT_TRUE(LayerMask(Physics::DefaultRaycastLayers).Contains(31));
    EXPECT_TRUE(LayerMask(Physics::AllLayers).Contains(2));
}

// Without a table of the game's the engine knows its own layers only, and the shipped table keeps
// them where the engine has them.
TEST_F(LayersTest, EngineTableNamesOnlyItsOwnLayers) {
    LayerMask::ResetLayers();
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    EXPECT_EQ(LayerMask::LayerToName(8), "");
    std::vector<std::string> engineNames;
    // Copied before the load below, which replaces the table these names come from.
    for (int i = 0; i < 32; ++i) engineNames.push_back(LayerMask::LayerToName(i));
    EXPECT_EQ(engineNames[2], "Ignore Raycast");
    ASSERT_EQ(LayerMask::LoadLayers(kShippedTable), "");
    for (int i = 0; i < 32; ++i) {
        // Layers the engine leaves unnamed are free for the game, such as 10 for Enemy.
        if (engineNames[i].empty()) continue;
        EXPECT_EQ(LayerMask::LayerToName(i), engineNames[i]) << i;
    }
}

TEST_F(LayersTest, LoadReplacesTable) {
    ASSERT_EQ(LayerMask::LoadLayers(Write(R"({"layers": {"0": "Default", "20": "Boss"}})")), "");
    EXPECT_EQ(LayerMask::NameToLayer("Boss"), 20);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
}

TEST_F(LayersTest, BadFilesAreNamedAndLeaveTableAlone) {
    struct Case {
        std::string text;
        std::string says;
    };
    // One case for each stage: parsing, the required key, an index past 31, a key that is no
    // number, and a name of the wrong type.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"names": {}})", "\"layers\""},
        {R"({"layers": {"32": "Far"}})", "/layers/32: unknown layer index"},
        {R"({"layers": {"x": "Odd"}})", "/layers/x: unknown layer index"},
        {R"({"layers": {"3": 7}})", "/layers/3: the name must be a text"},
    };
    ASSERT_EQ(LayerMask::LoadLayers(kShippedTable), "");
    for (const Case& c : cases) {
        const std::string path = Write(c.text);
        const std::string error = LayerMask::LoadLayers(path);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Enemy is still 10 only if the failed load kept the table loaded before the loop.
        EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 10);
    }
    const std::string missing = "/nonexistent/layers.json";
    EXPECT_NE(LayerMask::LoadLayers(missing).find(missing), std::string::npos);
}

}  // namespace
}  // namespace engine
