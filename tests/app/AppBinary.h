/*
 * Gives each test a fresh temporary folder, starts the program through the shell with its output
 * sent to files there, and returns the exit code and both texts. Scripts are written into that
 * folder first and passed by path through the same run.
 */
#pragma once
// Runs the built program the way people and CI do: headless, with a folder of the test's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace apptest {
namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out, err;
};

class AppBinary : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("bladebolt-app-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is used.
        std::ofstream(p) << text;
        return p;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs the program headless with a data folder of this test's own.
    Result Run(const std::string& args) {
        // `args` is pasted in as it stands, so callers quote the paths in it themselves.
        const std::string cmd = std::string("'") + BB_BLADEBOLT_BIN + "' --headless --data-dir '" +
                                (dir_ / "data").string() + "' " + args + " >'" +
                                (dir_ / "out").string() + "' 2>'" + (dir_ / "err").string() +
                                "' </dev/null";
        const int status = std::system(cmd.c_str());
        Result r;
        // std::system returns a wait status, not the exit code. Anything but a normal exit becomes
        // -1, which no real exit code equals.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Read(dir_ / "out");
        r.err = Read(dir_ / "err");
        return r;
    }
    Result RunScript(const std::string& text, const std::string& extra = "") {
        // The file name is fixed: a second script replaces the first, and messages cite
        // "t.script".
        return Run("--script '" + Write("t.script", text).string() + "' " + extra);
    }

    fs::path dir_;
};

}  // namespace apptest
