// The program's identity comes from its content; a bad file is named with its entry and changes
// nothing.
#include "engine/content/ApplicationSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "tests/support/ScratchDir.h"

namespace engine {
namespace {

class ApplicationSettingsTest : public ::testing::Test {
  protected:
    // The identity and data path are static and would carry over into the next test. The bad-file
    // test relies on the name being "Untitled" before anything has loaded.
    void TearDown() override {
        Application::SetIdentity({});
        Application::SetPersistentDataPath("");
    }
    // Each call writes a new numbered file, so a path found in an error can only mean that case's
    // file.
    std::string Write(const std::string& text) {
        const std::string path = (dir_ / (std::to_string(counter_++) + ".json")).string();
        std::ofstream(path) << text;
        return path;
    }
    test::ScratchDir dir_{"bb-application"};
    int counter_ = 0;
};

TEST_F(ApplicationSettingsTest, ShippedFileNamesTheGame) {
    // An empty string means success. The checks below make no sense without it, hence the ASSERT.
    ASSERT_EQ(LoadApplicationSettings(std::string(BB_SOURCE_CONTENT_DIR) + "/application.json"),
              "");
    EXPECT_EQ(Application::identifier(), "com.bladebolt.game");
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::productName(), "Bladebolt");
    // Only the last folder is compared, as the path above it depends on the machine.
    EXPECT_EQ(std::filesystem::path(Application::persistentDataPath()).filename(), "bladebolt");
}

TEST_F(ApplicationSettingsTest, BadFilesAreNamedAndChangeNothing) {
    // The members stand without braces so that a case can add a key before closing the object.
    const std::string good =
        R"("identifier": "a.b", "version": "1", "productName": "P", "dataFolder": "p")";
    struct Case {
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {"[]", "expected an object"},
        {"{" + good + R"(, "title": "T"})", "/title: unknown key"},
        {R"({"identifier": 7, "version": "1", "productName": "P", "dataFolder": "p"})",
         "/identifier: expected a text"},
        {R"({"identifier": "a.b", "version": "", "productName": "P", "dataFolder": "p"})",
         "/version: expected a text that is not empty"},
        {R"({"identifier": "a.b", "version": "1", "productName": "P"})", "/dataFolder: missing"},
        {R"({"identifier": "a.b", "version": "1", "productName": "P", "dataFolder": "../x"})",
         "/dataFolder: expected a plain folder name"},
        {R"({"identifier": "a.b", "version": "1", "productName": "P", "dataFolder": ".."})",
         "/dataFolder: expected a plain folder name"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.text);
        const std::string error = LoadApplicationSettings(path);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
        // Checked after every case, so a file that is partly valid must not have set the name
        // either.
        EXPECT_EQ(Application::productName(), "Untitled") << c.text;
    }
    const std::string missing = "/nonexistent/application.json";
    EXPECT_NE(LoadApplicationSettings(missing).find(missing), std::string::npos);
    // The unchanged text loads, which shows that the unknown-key case failed for its extra key and
    // not for the members it shares with this one.
    ASSERT_EQ(LoadApplicationSettings(Write("{" + good + "}")), "");
    EXPECT_EQ(Application::productName(), "P");
}

}  // namespace
}  // namespace engine
