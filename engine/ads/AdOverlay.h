#pragma once
// The full-screen sponsored overlay the service draws over the game: a generated moving
// picture with the network's name, a progress bar and a close control for a rewarded video; a
// card with a close control for an interstitial or the banner's full-screen view. It is made of
// interface objects on a canvas that sorts in front of every other, built on first use and kept
// (hidden) through scene loads. Its close control is the object "AdOverlay/Close".
#include <functional>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Runtime;
class Text;

enum class AdOverlayMode { Video, Card };

class AdOverlay {
  public:
    static constexpr int kSortOrder = 32000;
    static constexpr const char* kRootName = "AdOverlay";

    // `onClose` runs when the close control is clicked.
    AdOverlay(Runtime& rt, std::function<void()> onClose);

    void Show(AdOverlayMode mode, std::string_view network, std::string_view headline);
    // One frame of the picture: `seconds` since the ad opened, `progress` of the video (0..1),
    // whether the close control may be used, and the text beside it.
    void Animate(float seconds, float progress, bool closable, std::string_view status);
    void Hide();
    bool shown() const;

  private:
    void Build(Runtime& rt);
    GameObject* Add(const char* name, GameObject* parent);

    std::function<void()> onClose_;
    Ref<GameObject> root_;
    Ref<GameObject> picture_, progress_, card_;
    Ref<Image> backdrop_, fill_, star_, blobs_[5];
    Ref<Text> network_, headline_, status_;
    Ref<Button> close_;
    AdOverlayMode mode_ = AdOverlayMode::Video;
};

}  // namespace engine
