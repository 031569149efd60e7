/*
 * Builds small JSON canvases and settings files and checks that good ones load and broken ones
 * fail with an error naming the exact spot. The canvas tests start from one description, change a
 * value in a copy and compare the text of the error that comes back. The settings test writes a
 * real file and loads it through Resources, so it depends on the search root being set and on
 * earlier results being unloaded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameContentSupport.h"
#include "engine/content/ObjectBuilder.h"
#include "game/ui/ReviewSettings.h"

using namespace engine;

namespace bladebolt {
namespace {

// A canvas with the screen manager, one main menu panel with a button, and a review prompt;
// each case spoils one part of it.
struct ScreenContentTest : testing::GameContentTest {
    // Not loadable as it stands: the prompt's settings are null. The other tests of the table need
    // the prompt removed first, while the null itself serves as one more broken case. The empty
    // scene name of the Gameplay entry is accepted.
    Json Canvas() const {
        return Json::parse(R"({
          "name": "Canvas",
          "components": [{"type": "UIManager", "allScreens": [
            {"relatedScreen": "MainMenu", "relatedGOs": [{"ref": "Canvas/Menu"}],
             "loadScene": true, "sceneName": "menu",
             "updateMusic": true, "clipName": "Sounds/MUS_menu"},
            {"relatedScreen": "Gameplay", "relatedGOs": [{"ref": "Canvas/Hud"}],
             "loadScene": true, "sceneName": ""}]}],
          "children": [
            {"name": "Menu", "children": [{"name": "Options", "components": [{"type": "Button",
              "onClick": [{"target": {"ref": "Canvas", "component": "UIManager"},
                           "operation": "SwitchToOptions"}]}]}]},
            {"name": "Hud"},
            {"name": "Review", "components": [{"type": "ReviewPopUp", "settings": null}]}]
        })");
    }
    // Loads `j` as the file "screens.json" would be; the error's text, empty when it loads.
    std::string Load(const Json& j) {
        LoadContext ctx("screens.json");
        ObjectBuilder builder(
            ctx, [this](std::string n) { return rt.CreateStagedObject(std::move(n)); },
            [this](const GameObject& o, Transform* parent) { return rt.CloneStaged(o, parent); });
        GameObject* root = nullptr;
        try {
            // The last argument is the canvas's place in the file, so pointers in errors begin
            // with /objects/0.
            root = builder.Build(j, nullptr, "/objects/0");
            ctx.roots = {root};
            // Runs once the whole tree stands and its root is known to the context, as the screen
            // table refers to the canvas's own children.
            ctx.RunDeferred();
        } catch (const ContentError& e) {
            // The root is still null when Build itself throws. It is set only when the deferred
            // step fails, and then the finished tree has to be removed here.
            if (root) rt.DestroyImmediate(root);
            return e.what();
        }
        // Removed after a good load too, so the next call does not meet a second "Canvas".
        rt.DestroyImmediate(root);
        return {};
    }
    // Computed while the fixture is constructed, so dataDir must have its value before SetUp runs.
    std::string settingsDir = (dataDir / "Resources").string();
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(settingsDir + "/Settings");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything reads it.
        std::ofstream(settingsDir + "/Settings/review.json") << text;
        Resources::SetSearchRoots({settingsDir});
    }
};

TEST_F(ScreenContentTest, BrokenScreenTableEntriesAndBindingsFailTheLoadNamingThem) {
    Json valid = Canvas();
    valid["children"][2]["components"][0].erase("settings");
    // Without this the prompt would fail each case for a reason of its own.
    valid["children"][2].erase("components");
    EXPECT_EQ(Load(valid), "");

    struct Case {
        const char* pointer;  // below the canvas
        Json value;
        const char* error;
    } cases[] = {
        {"/components/0/allScreens/0/sceneName", "nowhere",
         "/objects/0/components/0/allScreens/0/sceneName: screen entry 0 (MainMenu): no scene "
         "\"nowhere\""},
        {"/components/0/allScreens/0/clipName", "Sounds/MUS_none",
         "/allScreens/0/clipName: screen entry 0 (MainMenu): no song \"Sounds/MUS_none\""},
        {"/components/0/allScreens/1/relatedGOs/0", nullptr,
         "/allScreens/1/relatedGOs/0: screen entry 1 (Gameplay): missing interface object"},
        {"/children/0/children/0/components/0/onClick/0/operation", "SwitchToNowhere",
         "/onClick/0/operation: \"Canvas\" has no operation \"SwitchToNowhere\""},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one broken value cannot hide another.
        Json j = valid;
        j[Json::json_pointer(c.pointer)] = c.value;
        const std::string error = Load(j);
        // A match at position 0 means the message starts with the file's name. The pointer may
        // follow anywhere, as most cases spell out only its end.
        EXPECT_EQ(error.rfind("screens.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_NE(Load(Canvas()).find("/children/2/components/0/settings: the review prompt needs"),
              std::string::npos);
}

TEST_F(ScreenContentTest, ReviewSettingsLoadFromTheirFileAndAGapNamesIt) {
    WriteSettings(R"({"reviewPrompt": {"storePage": "https://store.example/b",
                      "feedbackEmail": "team@example.com", "feedbackSubject": "Feedback"}})");
    auto settings = Resources::Load<ReviewSettings>("Settings/review");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->storePage, "https://store.example/b");
    EXPECT_EQ(settings->feedbackSubject, "Feedback");

    // Drops the settings loaded above; a copy kept from them could answer the second load without
    // reading the new file.
    Resources::UnloadAll();
    // The address and the subject are both left out, and the error is expected to name the
    // address.
    WriteSettings(R"({"reviewPrompt": {"storePage": "https://store.example/b"}})");
    try {
        Resources::Load<ReviewSettings>("Settings/review");
        // Reached only if the load did not throw.
        ADD_FAILURE() << "a settings file without the feedback address loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("review.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/reviewPrompt/feedbackEmail"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace bladebolt
