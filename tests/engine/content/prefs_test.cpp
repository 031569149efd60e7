#include <gtest/gtest.h>
#include <stdlib.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/PlayerPrefs.h"
#include "engine/content/PrefStore.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bb-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.json";
        Log::SetStderr(false);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Log::SetStderr(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PrefsTest, AllThreeTypesSurviveAFile) {
    PrefStore saved;
    saved.Load(file_.string());
    saved.SetInt("coins", 1250);
    saved.SetInt("min", INT32_MIN);
    saved.SetInt("max", INT32_MAX);
    saved.SetFloat("volume", 0.1f);
    saved.SetFloat("tiny", -1e-45f);
    saved.SetFloat("huge", FLT_MAX);
    saved.SetString("name", "Zo\u00eb \"the\" blade\n\t\\");
    saved.SetString("", "empty key");
    ASSERT_TRUE(saved.Save());
    EXPECT_FALSE(saved.dirty());
    EXPECT_EQ(Listing(dir_), std::set<std::string>{"prefs.json"});  // no .tmp left behind

    PrefStore loaded;
    ASSERT_TRUE(loaded.Load(file_.string()));
    EXPECT_EQ(loaded.Values(), saved.Values());
    EXPECT_EQ(loaded.GetFloat("volume"), 0.1f);
    EXPECT_EQ(loaded.GetInt("min"), INT32_MIN);
}

TEST_F(PrefsTest, WritesIntegersAsIntegersAndFloatsWithAFraction) {
    PrefStore store;
    store.Load(file_.string());
    store.SetInt("i", 3);
    store.SetFloat("f", 3.0f);
    store.SetFloat("g", 0.1f);
    store.SetString("s", "x");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadText(file_), "{\n  \"f\": 3.0,\n  \"g\": 0.1,\n  \"i\": 3,\n  \"s\": \"x\"\n}\n");
}

TEST_F(PrefsTest, ValuesKeepTheirType) {
    WriteText(file_, R"({"i": 3, "f": 3.0, "s": "3"})");
    PrefStore store;
    ASSERT_TRUE(store.Load(file_.string()));
    EXPECT_EQ(store.GetInt("i"), 3);
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetFloat("f"), 3.0f);
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetInt("absent", 7), 7);

    store.SetFloat("i", 1.5f);  // another type replaces the value
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetFloat("i"), 1.5f);
    store.SetString("f", "now text");
    EXPECT_EQ(store.GetString("f"), "now text");

    LogCapture log;
    store.SetFloat("nan", NAN);
    store.SetFloat("f", INFINITY);
    EXPECT_FALSE(store.HasKey("nan"));
    EXPECT_EQ(store.GetString("f"), "now text");
    EXPECT_EQ(log.Count("cannot be stored"), 2);

    store.DeleteKey("s");
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_TRUE(store.HasKey("i"));
    store.DeleteAll();
    EXPECT_TRUE(store.Values().empty());
}

TEST_F(PrefsTest, MissingFileIsEmptyAndNothingIsCreatedUntilSave) {
    const fs::path nested = dir_ / "a" / "b";
    PrefStore store;
    EXPECT_TRUE(store.Load((nested / "prefs.json").string()));
    EXPECT_TRUE(store.Values().empty());
    store.SetInt("k", 1);
    EXPECT_FALSE(fs::exists(dir_ / "a"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Listing(nested), std::set<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    WriteText(file_, R"({"k": 1})");
    PrefStore store;
    ASSERT_TRUE(store.Load(file_.string()));
    store.SetInt("k", 2);

    // Something in the way of the temporary file: works even for root, who ignores permissions.
    fs::create_directory(dir_ / "prefs.json.tmp");
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("preferences not saved"));
    EXPECT_EQ(ReadText(file_), R"({"k": 1})");
    EXPECT_TRUE(store.dirty());
    fs::remove(dir_ / "prefs.json.tmp");

    if (::geteuid() != 0) {
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(store.Save());
        fs::permissions(dir_, fs::perms::owner_all);
        EXPECT_EQ(ReadText(file_), R"({"k": 1})");
    }
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefStore().Load(file_.string()), true);
}

TEST_F(PrefsTest, DataDirectoryThatIsAFileFailsSave) {
    WriteText(dir_ / "data", "not a directory");
    PrefStore store;
    EXPECT_TRUE(store.Load((dir_ / "data" / "prefs.json").string()));
    store.SetInt("k", 1);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("preferences not saved"));
    EXPECT_EQ(ReadText(dir_ / "data"), "not a directory");
}

TEST_F(PrefsTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    const char* cases[] = {
        "garbage {",           "[]",
        R"({"a":[1]})",        R"({"a":true})",
        R"({"a":null})",       R"({"a":{}})",
        R"({"a":4294967296})", R"({"a":1e300})",
        R"({"a":1} trailing)", "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        WriteText(file_, text);
        WriteText(dir_ / "prefs.json.corrupt", "an older casualty");
        WriteText(dir_ / "other.txt", "untouched");

        LogCapture log;
        PrefStore store;
        EXPECT_FALSE(store.Load(file_.string()));
        EXPECT_TRUE(store.Values().empty());
        EXPECT_TRUE(log.Contains((dir_ / "prefs.json.corrupt").string()));
        EXPECT_EQ(Listing(dir_), (std::set<std::string>{"other.txt", "prefs.json.corrupt"}));
        EXPECT_EQ(ReadText(dir_ / "prefs.json.corrupt"), text);
        EXPECT_EQ(ReadText(dir_ / "other.txt"), "untouched");

        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        PrefStore reread;
        EXPECT_TRUE(reread.Load(file_.string()));
        EXPECT_EQ(reread.GetInt("fresh"), 1);
    }
}

TEST_F(PrefsTest, PlayerPrefsSavesOnCloseOnlyWhenChanged) {
    PlayerPrefs::Open(dir_.string());
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetString("name", "Kai");
    EXPECT_FALSE(fs::exists(file_));  // held in memory until saved
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));

    PlayerPrefs::Open(dir_.string());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    std::vector<std::string> keys;
    for (const auto& [key, value] : PlayerPrefs::Store()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "name"}));

    fs::remove(file_);
    PlayerPrefs::Close();  // nothing changed: no write
    EXPECT_FALSE(fs::exists(file_));
}

}  // namespace
}  // namespace engine
