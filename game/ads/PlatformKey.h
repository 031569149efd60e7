#pragma once
// One configuration string per platform (the web addresses the screens open), and the build
// number the feedback mail carries.
#include <string>

namespace bladebolt {

struct PlatformKey {
    static constexpr const char* kDefaultAddress = "https://bladebolt.example/";

    std::string androidKey = kDefaultAddress;
    std::string iOSKey = kDefaultAddress;
    std::string winRTKey = kDefaultAddress;
    std::string standAloneKey = kDefaultAddress;
    std::string editorKey = kDefaultAddress;

    // The entry of the platform the game runs on.
    const std::string& GetCurrentPlatformKey() const;
};

struct CurrentBundleVersion {
    static inline const std::string version = "55";
};

}  // namespace bladebolt
