#pragma once
// The banner strip: a sponsored strip of a standard size at the top or bottom edge, on its own
// canvas in front of the game and behind the full-screen overlay. Sizes are points of a phone
// held sideways (the canvas is 640 x 360 points), so a standard banner is half a 16:9 screen
// wide. Tapping it counts as a click on the banner.
#include <functional>
#include <string_view>

#include "engine/ads/AdTypes.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Runtime;
class Text;

class AdBannerView {
  public:
    static constexpr int kSortOrder = 31000;
    static constexpr const char* kRootName = "AdBanner";

    AdBannerView(Runtime& rt, std::function<void()> onClick);

    void Show(BannerSize size, BannerPosition position, std::string_view network);
    void Hide();
    bool shown() const;

  private:
    Ref<GameObject> root_, strip_;
    Ref<Text> label_;
    std::function<void()> onClick_;
};

}  // namespace engine
