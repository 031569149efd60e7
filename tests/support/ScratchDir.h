#pragma once
// A folder of one test's own under the system's temporary folder, removed with everything in it
// when the object goes, so a run leaves nothing behind. The name is unique (mkdtemp), so parallel
// test processes and other checkouts' runs never meet in it.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine::test {

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Where a picture test writes its pictures: under $BB_RENDER_TEST_SHOTS when it asks to keep
// them (they are looked at afterwards), else inside `scratch`, which goes with the test.
inline std::filesystem::path PictureFolder(const ScratchDir& scratch, const std::string& name) {
    const char* keep = std::getenv("BB_RENDER_TEST_SHOTS");
    const std::filesystem::path dir =
        keep && *keep ? std::filesystem::path(keep) / name : scratch / name;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace engine::test
