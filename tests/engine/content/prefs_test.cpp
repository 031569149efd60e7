/*
 * Runs PrefStore and the static PlayerPrefs against real files, with a fresh temporary directory
 * for each test. Typically a test prepares a file, loads it, changes values and saves, then judges
 * the result by the raw bytes, the directory listing and the captured log, often reading the file
 * back through a second store. The listings matter as much as the values: they show stray
 * temporaries and files that were set aside. PlayerPrefs is shared by the whole process, so the
 * fixture closes it after each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/content/PlayerPrefs.h"
#include "engine/content/PrefStore.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A file that cannot be opened reads as empty text, so this
// cannot tell a missing file from an empty one.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole file. The unnamed stream is closed at the end of the statement, so a Load on
// the next line sees the full text.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Returns bare names, not recursively, with folders and links listed as themselves. A set is used
// because directory iteration has no fixed order.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bb-prefs-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer; the path is taken from it afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.json";
        Log::SetStderr(false);
    }
    void TearDown() override {
        // Close may still write changed values, so it has to run before the directory is removed;
        // later it could bring files back.
        PlayerPrefs::Close();
        Log::SetStderr(true);
        // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PrefsTest, AllThreeTypesSurviveAFile) {
    PrefStore saved;
    // The file does not exist yet; this Load gives the store the path that Save writes to.
    saved.Load(file_.string());
    saved.SetInt("coins", 1250);
    saved.SetInt("min", INT32_MIN);
    saved.SetInt("max", INT32_MAX);
    saved.SetFloat("volume", 0.1f);
    // Rounds to the smallest float below zero, about -1.4e-45. A writer that printed too few
    // digits would bring it back as zero.
    saved.SetFloat("tiny", -1e-45f);
    saved.SetFloat("huge", FLT_MAX);
    // Non-ASCII text, quotes, a newline, a tab and a backslash put the escaping to the test in
    // both directions.
    saved.SetString("name", "Zo\u00eb \"the\" blade\n\t\\");
    saved.SetString("", "empty key");
    ASSERT_TRUE(saved.Save());
    EXPECT_FALSE(saved.dirty());
    EXPECT_EQ(Listing(dir_), std::set<std::string>{"prefs.json"});  // no .tmp left behind

    PrefStore loaded;
    ASSERT_TRUE(loaded.Load(file_.string()));
    EXPECT_EQ(loaded.Values(), saved.Values());
    // Exact equality is meant: the written decimal must parse back to the very same float.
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
    // The keys come out sorted, not in the order they were set. 3.0 keeps its fraction so that it
    // stays apart from the integer 3, and 0.1f is written short, not as 0.100000001.
    EXPECT_EQ(ReadText(file_), "{\"f\":3.0,\"g\":0.1,\"i\":3,\"s\":\"x\"}\n");
}

TEST_F(PrefsTest, ValuesKeepTheirType) {
    WriteText(file_, R"({"i": 3, "f": 3.0, "s": "3"})");
    PrefStore store;
    ASSERT_TRUE(store.Load(file_.string()));
    EXPECT_EQ(store.GetInt("i"), 3);
    // A getter of the wrong type returns the caller's default. An integer is not widened to a
    // float, although an integral float can be read as an integer below.
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetFloat("f"), 3.0f);
    EXPECT_EQ(store.GetInt("f", -1), 3);  // an integral float is that integer
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetInt("absent", 7), 7);

    store.SetFloat("i", 1.5f);  // another type replaces the value
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetFloat("i"), 1.5f);
    store.SetString("f", "now text");
    EXPECT_EQ(store.GetString("f"), "now text");

    LogCapture log;
    // JSON has no spelling for NaN or infinity, so both calls are refused with a log line each.
    // The refused write to "f" must leave its earlier text alone.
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
    // A missing file counts as a successful load, even when its folders are missing too. Save
    // creates both levels later.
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

    // A leftover of a save that crashed, even a folder of the old temporary's name, is not in
    // the way: every save writes a temporary of its own.
    fs::create_directory(dir_ / "prefs.json.tmp");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefStore().Load(file_.string()), true);

    // Something that cannot be replaced where the file was: works even for root.
    store.SetInt("k", 3);
    // A folder with something in it takes the file's place. A rename cannot put a file over it,
    // whoever runs the test, whereas permission bits would not stop root.
    fs::remove(file_);
    fs::create_directories(file_ / "inside");
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("preferences not saved"));
    // The store stays dirty after a failed save, so the change is still waiting for the next
    // attempt.
    EXPECT_TRUE(store.dirty());
    // The failed save has removed its own temporary; the folder made earlier is left as it was.
    EXPECT_EQ(Listing(dir_), (std::set<std::string>{"prefs.json", "prefs.json.tmp"}));
    fs::remove_all(file_);
    // Puts 1 on disk while the store holds 3, so a save that got through when it should not would
    // show in the text.
    WriteText(file_, R"({"k": 1})");

    if (::geteuid() != 0) {
        // Without write permission on the directory no temporary can be created in it. The
        // permission is given back before the final save and the clean-up, which both need it.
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
    // The parent is a regular file, so nothing can exist below it and Load treats the path as
    // missing. Only Save, which needs a real folder there, reports the failure.
    EXPECT_TRUE(store.Load((dir_ / "data" / "prefs.json").string()));
    store.SetInt("k", 1);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("preferences not saved"));
    EXPECT_EQ(ReadText(dir_ / "data"), "not a directory");
}

TEST_F(PrefsTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    // Among these are text that is not JSON, valid JSON whose top level is not an object, and a
    // good object with text after it.
    const char* cases[] = {"garbage {", "[]", R"({"a":1} trailing)", ""};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        WriteText(file_, text);
        WriteText(dir_ / "prefs.json.corrupt", "an older casualty");
        WriteText(dir_ / "other.txt", "untouched");

        LogCapture log;
        PrefStore store;
        EXPECT_FALSE(store.Load(file_.string()));
        EXPECT_TRUE(store.Values().empty());
        // The earlier casualty is kept; this one gets the next number.
        const fs::path aside = dir_ / "prefs.json.corrupt.1";
        EXPECT_TRUE(log.Contains(aside.string()));
        // prefs.json itself is gone from the listing: the bad file was moved, not copied, which
        // frees the name for the save below.
        EXPECT_EQ(Listing(dir_), (std::set<std::string>{"other.txt", "prefs.json.corrupt",
                                                        "prefs.json.corrupt.1"}));
        EXPECT_EQ(ReadText(aside), text);
        EXPECT_EQ(ReadText(dir_ / "prefs.json.corrupt"), "an older casualty");
        EXPECT_EQ(ReadText(dir_ / "other.txt"), "untouched");

        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        PrefStore reread;
        EXPECT_TRUE(reread.Load(file_.string()));
        EXPECT_EQ(reread.GetInt("fresh"), 1);
        // Frees the number 1 again; otherwise the next round would be set aside under 2 and miss
        // the expected name.
        fs::remove(aside);
    }
}

TEST_F(PrefsTest, AValueTheStoreCannotHoldCostsOnlyItself) {
    // The last two are well-formed numbers out of range: 4294967296 is 2^32, above INT32_MAX, and
    // 1e300 is far above FLT_MAX, about 3.4e38.
    const char* bad[] = {"true", "null", "[1]", "{}", "4294967296", "1e300"};
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        WriteText(file_, std::string(R"({"MC": 4, "name": "Kai", "x": )") + value + "}");
        LogCapture log;
        PrefStore store;
        // Unlike a corrupt file, one bad value does not fail the load, and the file stays where it
        // is.
        EXPECT_TRUE(store.Load(file_.string()));
        EXPECT_EQ(store.GetInt("MC"), 4);
        EXPECT_EQ(store.GetString("name"), "Kai");
        EXPECT_FALSE(store.HasKey("x"));
        EXPECT_TRUE(log.Contains("dropped the value of \"x\""));
        EXPECT_EQ(Listing(dir_), std::set<std::string>{"prefs.json"});
    }
    // Integral numbers are integers however they are spelled.
    WriteText(file_, R"({"fxOn": 1.0, "musOn": 0.0, "half": 0.5})");
    PrefStore store;
    ASSERT_TRUE(store.Load(file_.string()));
    EXPECT_EQ(store.GetInt("fxOn", 0), 1);
    // The default differs from the stored value, so a lookup that missed would return 1 and be
    // noticed. Likewise 0.5 must give the default, not be cut to 0.
    EXPECT_EQ(store.GetInt("musOn", 1), 0);
    EXPECT_EQ(store.GetInt("half", -1), -1);
}

TEST_F(PrefsTest, OnlyARegularFileOfASensibleSizeIsRead) {
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);  // would block a plain open for ever
    PrefStore store;
    EXPECT_FALSE(store.Load(file_.string()));
    EXPECT_TRUE(fs::is_fifo(dir_ / "prefs.json.corrupt"));

    fs::create_symlink("/dev/zero", file_);  // endless
    EXPECT_FALSE(store.Load(file_.string()));
    EXPECT_TRUE(fs::is_symlink(dir_ / "prefs.json.corrupt.1"));  // the link moved, not /dev/zero

    // Two MiB of spaces before an empty object is still valid JSON, so only the size can be the
    // reason for refusing it.
    WriteText(file_, std::string(2u << 20, ' ') + "{}");
    EXPECT_FALSE(store.Load(file_.string()));
    EXPECT_TRUE(fs::exists(dir_ / "prefs.json.corrupt.2"));
    store.SetInt("k", 1);
    EXPECT_TRUE(store.Save());
}

// The store never writes what it would refuse to read: a campaign near the cap survives a save,
// and a save that would pass the cap keeps the last good file.
TEST_F(PrefsTest, ASaveStaysWithinTheCapItIsReadWith) {
    constexpr size_t kCap = 1u << 20;
    std::string nearCap = "{";
    // Each entry takes 12 bytes, so the loop ends at 1,048,513 and the closing entry makes
    // 1,048,520, which is 56 below the cap. One extra space per entry in the writer's output would
    // already break the save.
    for (int i = 0; nearCap.size() < kCap - 64; ++i) nearCap += fmt::format("\"k{:06}\":1,", i);
    nearCap += "\"MC\":1}";
    ASSERT_LE(nearCap.size(), kCap);
    WriteText(file_, nearCap);
    PrefStore store;
    ASSERT_TRUE(store.Load(file_.string()));
    store.SetInt("MC", 2);
    ASSERT_TRUE(store.Save());
    PrefStore reread;
    ASSERT_TRUE(reread.Load(file_.string()));
    EXPECT_EQ(reread.GetInt("MC"), 2);

    const std::string lastGood = ReadText(file_);
    LogCapture log;
    // The value alone is as long as the cap, so its quotes and key are enough to push the file
    // past it.
    store.SetString("notes", std::string(kCap, 'x'));
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("preferences not saved"));
    EXPECT_EQ(ReadText(file_), lastGood);
    EXPECT_EQ(Listing(dir_), std::set<std::string>{"prefs.json"});
}

// Saves killed between making their temporary file and renaming it leave it behind; the next
// start clears them, and only them.
TEST_F(PrefsTest, TemporariesOfKilledSavesAreRemovedAtStart) {
    WriteText(dir_ / "victim", "kept");
    WriteText(file_, R"({"MC": 3})");
    for (const char* name : {"prefs.json.tmp.a1B2c3", "prefs.json.tmp.ZZZZZZ"})
        WriteText(dir_ / name, "{\"MC\": ");
    // The suffix has the right form, so the link itself must go, while the file it points to
    // stays.
    fs::create_symlink("victim", dir_ / "prefs.json.tmp.linkto");
    // Near misses: a suffix of seven characters, one with punctuation, and one belonging to
    // another file name. A temporary's suffix is six letters or digits.
    const std::set<std::string> others = {"prefs.json.tmp.toolong", "prefs.json.tmp.ab-cd!",
                                          "other.json.tmp.abcdef"};
    for (const std::string& name : others) WriteText(dir_ / name, "x");
    // The suffix fits, but a folder is not a save's temporary and must stay.
    fs::create_directory(dir_ / "prefs.json.tmp.folder");
    PrefStore store;
    ASSERT_TRUE(store.Load(file_.string()));
    EXPECT_EQ(store.GetInt("MC"), 3);
    std::set<std::string> expected = others;
    expected.insert({"prefs.json", "victim", "prefs.json.tmp.folder"});
    EXPECT_EQ(Listing(dir_), expected);
    EXPECT_EQ(ReadText(dir_ / "victim"), "kept");
}

TEST_F(PrefsTest, ALinkedStoreIsWrittenThroughToItsTarget) {
    const fs::path elsewhere = dir_ / "synced";
    fs::create_directories(elsewhere);
    WriteText(elsewhere / "prefs.json", R"({"MC": 2})");
    // The relative target is resolved from the link's own directory, not from the working
    // directory.
    fs::create_symlink("synced/prefs.json", file_);
    PrefStore store;
    ASSERT_TRUE(store.Load(file_.string()));
    EXPECT_EQ(store.GetInt("MC"), 2);
    store.SetInt("MC", 3);
    ASSERT_TRUE(store.Save());
    // Renaming a new file over the link would turn it into a regular file and leave the target at
    // 2. Save has to replace the target instead.
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(PrefStore().GetInt("MC"), 0);
    PrefStore reread;
    ASSERT_TRUE(reread.Load((elsewhere / "prefs.json").string()));
    EXPECT_EQ(reread.GetInt("MC"), 3);
    EXPECT_EQ(Listing(elsewhere), std::set<std::string>{"prefs.json"});  // no temporary left
}

// Root reads every file, so the unreadable file is tried by an unprivileged child process.
TEST_F(PrefsTest, AnUnreadableFileIsKeptAndNeverOverwritten) {
    const std::string good = R"({"MC": 5, "fxOn": 1})";
    WriteText(file_, good);
    fs::permissions(file_, fs::perms::none);
    // The directory is opened to everyone so that the child could replace the file by a rename.
    // The refusal must therefore come from the store, not from the directory.
    fs::permissions(dir_, fs::perms::all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is dropped first, because after setuid the process may no longer change it.
        // Exit code 9 marks a failed drop, and _exit keeps the child from running the parent's
        // teardown and exit handlers.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(9);
        LogCapture log;
        PrefStore store;
        const bool loaded = store.Load(file_.string());
        store.SetInt("MC", 1);
        const bool saved = store.Save();
        const bool said = log.Contains("saving nothing over it") && log.Contains("not saved");
        ::_exit(!loaded && store.GetInt("MC") == 1 && !saved && said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The parent may not be root, so it needs read permission back before it can compare the text.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadText(file_), good);
    EXPECT_EQ(Listing(dir_), std::set<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, PlayerPrefsSavesOnCloseOnlyWhenChanged) {
    PlayerPrefs::Open(dir_.string());
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetString("name", "Kai");
    EXPECT_FALSE(fs::exists(file_));  // held in memory until saved
    PlayerPrefs::Close();
    // Close also empties what is held in memory, so the value read after the next Open must come
    // from the file.
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));

    PlayerPrefs::Open(dir_.string());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    std::vector<std::string> keys;
    for (const auto& [key, value] : PlayerPrefs::Store()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "name"}));

    // With the file removed, any write by Close would show by bringing it back. Reading and
    // iterating must not count as changes.
    fs::remove(file_);
    PlayerPrefs::Close();  // nothing changed: no write
    EXPECT_FALSE(fs::exists(file_));
}

}  // namespace
}  // namespace engine
