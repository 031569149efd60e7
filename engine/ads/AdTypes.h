#pragma once
// Values the ad-mediation service shares with its users: errors, banner sizes and positions,
// how a network fills, and how a scripted run wants the next full-screen ad to end.
#include <string>
#include <string_view>

namespace engine {

// A failure as the network reports it.
struct AdError {
    int code = 0;
    std::string description;
    // "code 509, description: No fill" — the full text form networks log.
    std::string ToString() const;
};

// The network's error codes.
namespace AdErrorCode {
constexpr int kNoFill = 509;
constexpr int kNotReady = 520;
constexpr int kNotInitialized = 508;
constexpr int kInvalidKey = 505;
constexpr int kShowFailed = 1022;
}  // namespace AdErrorCode

// Standard banner sizes, in density-independent points: 320x50, 320x90, 300x250, 728x90, and
// the smart banner that spans the screen's width at the standard height.
enum class BannerSize { Banner, Large, Rectangle, Tablet, Smart };
enum class BannerPosition { Top, Bottom };

std::string_view BannerSizeName(BannerSize size);              // "BANNER", "LARGE", ...
std::string_view BannerPositionName(BannerPosition position);  // "TOP", "BOTTOM"
// Width (0: the whole width) and height in points.
void BannerPoints(BannerSize size, float& width, float& height);

// How the simulated network behaves; from the content's services file.
struct AdServiceSettings {
    std::string network = "Boltvert Ads";
    float fillRate = 1;       // chance that one load fills
    float minLatency = 0.5f;  // seconds of real time from a load to its answer
    float maxLatency = 1.5f;
    float retrySeconds = 5;  // a rewarded video that did not fill is asked for again after this
    float videoSeconds = 5;  // length of a rewarded video
    float interstitialCloseDelay = 2;  // seconds before an interstitial may be closed
};

// What ends the next full-screen ad in a run driven by a script.
enum class AdAnswer { Viewer, Watch, Close, Fail };

// Landing: the full-screen view a tapped banner opens.
enum class AdShowing { None, Rewarded, Interstitial, Landing };
// "none", "rewarded", "interstitial", "landing"
std::string_view AdShowingName(AdShowing showing);

}  // namespace engine
