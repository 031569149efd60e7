/*
 * Lays out a folder with a picture, a text file, a directory and a symbolic link, then asks
 * MayWriteScreenshot about each and about a name not yet there, checking the answer and the
 * reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Screenshot.h"

namespace bladebolt {
namespace {
namespace fs = std::filesystem;

// `screenshot PATH` may write anywhere the process can, but never over a file that is not a
// picture.
TEST(ScreenshotGuard, ReplacesOnlyEarlierPictures) {
    const fs::path dir = fs::path(::testing::TempDir()) / "bb-screenshot-guard";
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.png");
    std::ofstream(dir / "old.png", std::ios::binary) << "\x89PNG\r\n\x1a\n rest of a picture";
    std::ofstream(dir / "notes.png") << "my notes, not a picture";
    // The link leads to a real picture, so its refusal can only come from being a link.
    fs::create_symlink(dir / "old.png", dir / "link.png");
    struct Case {
        const char* name;
        bool allowed;
        const char* reason;
    } cases[] = {
        {"new.png", true, ""},
        {"old.png", true, ""},
        {"notes.png", false, "it is not a PNG picture"},
        {"folder.png", false, "it is not a regular file"},
        {"link.png", false, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(MayWriteScreenshot((dir / c.name).string(), error), c.allowed) << c.name;
        // An empty reason is found at position 0 of any text, so only refusals have their wording
        // checked.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bladebolt
