/*
 * Turns ad values into text for logs and scripts, and banner sizes into dimensions in points. The
 * functions are plain lookups without shared state.
 */
#include "engine/ads/AdTypes.h"

namespace engine {

std::string AdError::ToString() const {
    return "code " + std::to_string(code) + ", description: " + description;
}

std::string_view BannerSizeName(BannerSize size) {
    switch (size) {
        case BannerSize::Banner:
            return "BANNER";
        case BannerSize::Large:
            return "LARGE";
        case BannerSize::Rectangle:
            return "RECTANGLE";
        case BannerSize::Tablet:
            return "TABLET";
        case BannerSize::Smart:
            return "SMART";
    }
    // Reached only by a value outside the enum, for instance one cast from an integer; it is named
    // like the standard banner.
    return "BANNER";
}

std::string_view BannerPositionName(BannerPosition position) {
    return position == BannerPosition::Top ? "TOP" : "BOTTOM";
}

// Both outputs are set for every named size, but a value outside the enum leaves them unchanged,
// so callers should initialise them.
void BannerPoints(BannerSize size, float& width, float& height) {
    switch (size) {
        case BannerSize::Banner:
            width = 320, height = 50;
            return;
        case BannerSize::Large:
            width = 320, height = 90;
            return;
        case BannerSize::Rectangle:
            width = 300, height = 250;
            return;
        case BannerSize::Tablet:
            width = 728, height = 90;
            return;
        case BannerSize::Smart:
            // Zero is a marker and not a usable width: the caller has to put the screen's width in
            // its place before layout.
            width = 0, height = 50;
            return;
    }
}

std::string_view AdShowingName(AdShowing showing) {
    switch (showing) {
        case AdShowing::None:
            return "none";
        case AdShowing::Rewarded:
            return "rewarded";
        case AdShowing::Interstitial:
            return "interstitial";
        case AdShowing::Landing:
            return "landing";
    }
    return "none";
}

}  // namespace engine
