// Files the program reads and writes where outside hands reach: the outputs named on the command
// line, the replays folder, the content's services file. None of them may hang the start, lose
// what it was given without saying so, or end the run by a signal.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/app/AppBinary.h"

namespace {
namespace fs = std::filesystem;
using apptest::AppBinary;
using apptest::Result;

// A hang is a failure of its own, not a stuck test run.
constexpr const char* kNoHang = "timeout 60";

class OutsideFiles : public AppBinary {
  protected:
    Result Run(const std::string& args, const char* shell = "") {
        return RunShell(std::string(shell) + " '" + BB_BLADEBOLT_BIN + "' " + Common() + args +
                        " >'" + (dir_ / "out").string() + "' 2>'" + (dir_ / "err").string() + "'");
    }
    // As on a full disk: writes to files past `blocks` of 512 bytes fail (the signal the kernel
    // sends for them is ignored, so the write itself reports it). The program's stderr goes
    // through a pipe, which the limit does not reach.
    Result RunOnFullDisk(int blocks, const std::string& args) {
        return RunShell("bash -c \"set -o pipefail; (trap '' XFSZ; ulimit -f " +
                        std::to_string(blocks) + "; exec '" + BB_BLADEBOLT_BIN + "' " + Common() +
                        args + " 2>&1 >/dev/null) | cat >'" + (dir_ / "err").string() + "'\"");
    }

  private:
    std::string Common() const {
        return "--headless --data-dir '" + (dir_ / "data").string() + "' ";
    }
    Result RunShell(const std::string& cmd) {
        std::ofstream(dir_ / "out").flush();
        const int status = std::system((cmd + " </dev/null").c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Read(dir_ / "out");
        r.err = Read(dir_ / "err");
        return r;
    }
};

TEST_F(OutsideFiles, OutputsThatAreNotRegularFilesAreRefusedAtOnce) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);  // nobody reads it
    struct Case {
        const char* option;
        const char* what;
    };
    for (const Case c : {Case{"--log", "the log file"}, Case{"--profile", "the profile file"},
                         Case{"--record", "the replay"}}) {
        for (const fs::path& target : {fifo, fs::path("/dev/full")}) {
            SCOPED_TRACE(std::string(c.option) + " " + target.string());
            const Result r =
                Run(std::string(c.option) + " '" + target.string() + "' --frames 30", kNoHang);
            EXPECT_EQ(r.code, 2) << r.err;
            EXPECT_NE(r.err.find(std::string("refusing to write ") + c.what + " " +
                                 target.string() + ": it is not a regular file"),
                      std::string::npos)
                << r.err;
        }
    }
}

TEST_F(OutsideFiles, AnOutputThatLosesWhatItIsGivenFailsTheRun) {
    for (const char* option : {"--profile", "--log"}) {
        SCOPED_TRACE(option);
        const fs::path out = dir_ / "output.txt";
        const Result r = RunOnFullDisk(0, std::string(option) + " '" + out.string() +
                                              "' --stage stage1 --autoplay --frames 300");
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(out.string()), std::string::npos) << r.err;
        fs::remove(out);
    }
}

// "Record replays" on with a replays folder that cannot take a file: the game plays on without
// recording, says why once, and leaves no empty replay behind.
TEST_F(OutsideFiles, AnUnusableReplaysFolderDoesNotStopTheGame) {
    Write("data/prefs.json", R"({"fxOn": 1, "musOn": 1, "recordReplays": 1})");
    struct Case {
        const char* name;
        bool plainFile;  // a plain file where the folder goes
        bool fullDisk;
    };
    for (const Case& c : {Case{"file", true, false}, Case{"full disk", false, true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "data" / "replays");
        if (c.plainFile) Write("data/replays", "not a folder");
        const Result r = c.fullDisk ? RunOnFullDisk(0, "--frames 120") : Run("--frames 120");
        EXPECT_EQ(r.code, 0) << r.err;
        const std::string said = "\"Record replays\" is on, but this run is not recorded";
        const size_t at = r.err.find(said);
        EXPECT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << "said more than once: " << r.err;
        if (!c.plainFile && fs::is_directory(dir_ / "data" / "replays")) {
            EXPECT_TRUE(fs::is_empty(dir_ / "data" / "replays"));
        }
    }
}

TEST_F(OutsideFiles, AServicesFileThatIsNotARegularFileIsAContentError) {
    const fs::path content = dir_ / "content";
    fs::copy(BB_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path services = content / "services.json";
    for (const char* kind : {"fifo", "endless"}) {
        SCOPED_TRACE(kind);
        fs::remove(services);
        if (std::string(kind) == "fifo")
            ASSERT_EQ(::mkfifo(services.c_str(), 0644), 0);
        else
            fs::create_symlink("/dev/zero", services);
        const Result r = Run("--content '" + content.string() + "' --frames 2", kNoHang);
        EXPECT_EQ(r.code, 3) << r.err;
        EXPECT_NE(r.err.find("content error: " + services.string() + ": the services file "),
                  std::string::npos)
            << r.err;
    }
}

TEST_F(OutsideFiles, AReplayThatIsNotARegularFileIsRefused) {
    const fs::path fifo = dir_ / "run.bbreplay";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path endless = dir_ / "endless.bbreplay";
    fs::create_symlink("/dev/zero", endless);
    for (const fs::path& replay : {fifo, endless}) {
        SCOPED_TRACE(replay);
        const Result r = Run("--replay '" + replay.string() + "'", kNoHang);
        EXPECT_EQ(r.code, 4) << r.err;
        EXPECT_NE(r.err.find(replay.string() + ": it is not a regular file"), std::string::npos)
            << r.err;
    }
}

// Stopped by SIGTERM as by SIGINT: the run ends the way a finished one does.
TEST_F(OutsideFiles, ATerminationSignalEndsTheRunAsAFinishedOne) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const fs::path err = dir_ / "err";
        fs::remove(err);  // the last run's lines must not pass for this one's
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string data = (dir_ / "data").string();
            if (!std::freopen(err.c_str(), "w", stderr)) ::_exit(126);
            ::execl(BB_BLADEBOLT_BIN, BB_BLADEBOLT_BIN, "--headless", "--data-dir", data.c_str(),
                    "--frames", "100000000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Once the run is under way (its seed is said before the first frame).
        for (int i = 0; i < 600 && Read(err).find("random seed") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(::kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << Read(err);
    }
}

}  // namespace
