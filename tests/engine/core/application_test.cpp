/*
 * Drives the static Application interface through its setters and checks what its getters, address
 * opening and log output then report. The state belongs to the process and not to a fixture
 * object, so TearDown resets the opener, headless flag, data path and identity between tests, and
 * ScopedEnv does the same for the environment. Two address tests swap in a recording opener; the
 * desktop one lets the real launch run against a script placed first on PATH, then watches the
 * file system and /proc for its effects.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // A null value removes the variable for the scope. The old value is copied at once, because
    // setenv may invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Not copied, so the name must outlive the scope; the callers pass literals.
    const char* name_;
    // Holds nothing if the variable was unset, so the destructor removes it again and does not
    // leave it set but blank.
    std::optional<std::string> old_;
};

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override {
        Application::SetUrlOpener(nullptr);
        Application::SetHeadless(false);
        Application::SetPersistentDataPath("");
        // A default identity brings back the placeholder product name that IdentityAndHostState
        // expects first, whichever test ran before it.
        Application::SetIdentity({});
        Log::SetStderr(true);
    }
};

TEST_F(ApplicationTest, IdentityAndHostState) {
    // The engine's placeholder until the game's content says who it is.
    EXPECT_EQ(Application::productName(), "Untitled");
    // The last field is the directory name that ends the persistent data path; it differs from the
    // product name only in case, so mixing up the two would show.
    Application::SetIdentity({"com.example.kite", "2.1.0", "Kite", "kite"});
    EXPECT_EQ(Application::identifier(), "com.example.kite");
    EXPECT_EQ(Application::version(), "2.1.0");
    EXPECT_EQ(Application::productName(), "Kite");
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());

    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // Put back by hand, since TearDown does not touch the frame rate. The same goes for the quit
    // request below, which stays raised until it is cleared.
    Application::SetTargetFrameRate(-1);

    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ApplicationTest, PersistentDataPathFollowsXdg) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A missing or relative XDG_DATA_HOME falls back to .local/share under HOME, and a trailing
    // slash is not doubled: "/srv/data/" still gives "/srv/data/kite".
    const Case cases[] = {
        {"/srv/data", "/home/kai", "/srv/data/kite"},
        {"/srv/data/", "/home/kai", "/srv/data/kite"},
        {nullptr, "/home/kai", "/home/kai/.local/share/kite"},
        {"", "/home/kai", "/home/kai/.local/share/kite"},
        {"relative/data", "/home/kai", "/home/kai/.local/share/kite"},
    };
    Application::SetIdentity({"com.example.kite", "2.1.0", "Kite", "kite"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // Set after the environment has changed, so the path read next comes from this case's
        // variables.
        Application::SetPersistentDataPath("");
        EXPECT_EQ(Application::persistentDataPath(), c.expected);
    }
    // An explicit path is used as it stands, with no directory name added.
    Application::SetPersistentDataPath("/tmp/somewhere");
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/somewhere");
}

TEST_F(ApplicationTest, OpensOnlyWebAndMailAddresses) {
    std::vector<std::string> opened;
    // Refers to a local vector, so it is valid only within this test; TearDown drops it before
    // another test can open an address.
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const char* allowed[] = {
        "http://example.com",  "https://bladebolt.example/privacy?lang=en#top",
        "HTTPS://EXAMPLE.COM", "mailto:support@bladebolt.example?subject=Hello&body=Hi%20there",
        "MailTo:a@b.example",
    };
    for (const char* url : allowed) {
        SCOPED_TRACE(url);
        opened.clear();
        EXPECT_TRUE(Application::OpenURL(url));
        EXPECT_EQ(opened, std::vector<std::string>{url});
    }
    // Covers other schemes, no scheme, characters before the scheme, control characters at any
    // position, and web addresses without slashes or host. Three entries contain the word
    // "secret", which gives the last check in the loop something to find.
    const char* refused[] = {
        "file:///etc/secret",
        "javascript:alert(1)",
        "ftp://example.com",
        "data:text/html,hi",
        "http",
        "example.com",
        "",
        "  http://example.com",
        "http://example.com\nsecret",
        "http://exa\tmple.com",
        "http://example.com\x7f",
        "http:example.com",
        "http://",
        "https:///secret",
        ":http://example.com",
        "-http://example.com",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        opened.clear();
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(log.Contains("refused to open address"));
        EXPECT_FALSE(log.Contains("secret"));  // the address itself is not repeated
    }
}

TEST_F(ApplicationTest, HeadlessOnlyLogsTheAddress) {
    bool spawned = false;
    Application::SetUrlOpener([&](const std::string&) { return spawned = true; });
    Application::SetHeadless(true);
    LogCapture log;
    EXPECT_TRUE(Application::OpenURL("https://bladebolt.example/store"));
    EXPECT_TRUE(log.Contains("open address: https://bladebolt.example/store"));
    // Headless mode replaces the launch, not the check: a refused scheme still fails.
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(spawned);
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// In /proc/<pid>/stat the parent id is the second field after the name in parentheses. The name
// may itself hold spaces or parentheses, so the search starts from the last one: "12 (a) b) S 7"
// leaves "S 7", parent 7. A finished child that nobody has waited for is still listed and counts.
bool HasChildren() {
    const std::string self = std::to_string(::getpid());
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string stat = ReadText(e.path() / "stat");
        const size_t close = stat.rfind(')');
        // Entries that are not processes, and processes that ended during the walk, have no such
        // text.
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        std::string ppid;
        fields >> state >> ppid;
        if (ppid == self) return true;
    }
    return false;
}

template <class F>
bool WaitFor(F done) {
    // Polls every 10 ms for about five seconds at most. The condition runs once more at the end,
    // so it must be repeatable.
    for (int i = 0; i < 500 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// A stand-in xdg-open on PATH shows what the real one would receive.
TEST_F(ApplicationTest, DesktopStartsXdgOpenWithoutAShellAndReapsIt) {
    // mkdtemp writes the final name over the X's in place, so the directory path is taken from the
    // string only afterwards.
    std::string pattern = (fs::temp_directory_path() / "bb-open-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path seen = dir / "seen";
    const fs::path script = dir / "xdg-open";
    // The script writes to a .part file and renames it, so "seen" never exists half written. The
    // temporary stream closes at the end of this statement; a script still open for writing could
    // not be executed.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << seen.string()
                          << ".part'\nmv '" << seen.string() << ".part' '" << seen.string()
                          << "'\n";
    fs::permissions(script, fs::perms::owner_all);

    // The script's directory comes first to hide an installed xdg-open; the rest stays because the
    // script needs mv.
    const std::string path = dir.string() + ":" + std::getenv("PATH");
    {
        ScopedEnv env("PATH", path.c_str());
        // A shell would run the touch command or split the text at the blank. One argument, equal
        // to the address, shows that none took part.
        const std::string url =
            "https://example.com/?q=$(touch " + (dir / "pwned").string() + ");`id`&a='b c'";
        ASSERT_TRUE(Application::OpenURL(url));
        ASSERT_TRUE(WaitFor([&] { return fs::exists(seen); }));
        EXPECT_EQ(ReadText(seen), "1|" + url);
        EXPECT_FALSE(fs::exists(dir / "pwned"));
        EXPECT_TRUE(WaitFor([] { return !HasChildren(); }));
    }
    {
        // This directory is never created, so no program can be found and the failed start must
        // reach the caller.
        ScopedEnv env("PATH", (dir / "empty").c_str());
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL("https://example.com"));
        EXPECT_TRUE(log.Contains("xdg-open did not start"));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
