/*
 * Builds the banner's canvas, strip and label once, hidden, and keeps them through scene loads.
 * Showing it re-anchors the strip, sets the text and activates the root, so one set of objects
 * serves every size and position.
 */
#include "engine/ads/AdBannerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

AdBannerView::AdBannerView(Runtime& rt, std::function<void()> onClick)
    : onClick_(std::move(onClick)) {
    GameObject* root = rt.CreateObject(kRootName);
    rt.DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = kSortOrder;
    canvas->referenceResolution = {640, 360};
    root_ = root;

    GameObject* strip = rt.CreateObject("Strip");
    strip->transform()->SetParent(root->transform(), false);
    strip->AddComponent<RectTransform>();
    Image* back = strip->AddComponent<Image>();
    back->color = Color::FromHex("#F4F7FC").value_or(Color::white());
    // The handler captures this, so the view has to stay alive and in place while the strip can be
    // clicked.
    strip->AddComponent<Button>()->AddOnClick([this] {
        if (onClick_) onClick_();
    });
    strip_ = strip;

    GameObject* label = rt.CreateObject("Label");
    label->transform()->SetParent(strip->transform(), false);
    label->AddComponent<RectTransform>();
    label_ = label->AddComponent<Text>();
    label_->fontSize = 14;
    label_->bold = true;
    label_->alignment = TextAnchor::MiddleCenter;
    label_->color = Color::FromHex("#141B2D").value_or(Color::black());
    root->SetActive(false);
}

void AdBannerView::Show(BannerSize size, BannerPosition position, std::string_view network) {
    if (!root_) return;
    float w = 0, h = 0;
    BannerPoints(size, w, h);
    auto* rect = strip_->GetComponent<RectTransform>();
    const float y = position == BannerPosition::Top ? 1.0f : 0.0f;
    // A width of 0 means full width: the anchors span 0..1 and the side offsets are 0. A width of
    // 320 anchors at the middle with offsets -160 and 160.
    const float x0 = w > 0 ? 0.5f : 0.0f, x1 = w > 0 ? 0.5f : 1.0f;
    rect->anchorMin = {x0, y};
    rect->anchorMax = {x1, y};
    rect->pivot = {0.5f, y};
    const float half = w / 2;
    // At the top the strip hangs down from the edge (-h..0); at the bottom it rises from it
    // (0..h).
    rect->offsetMin = {-half, position == BannerPosition::Top ? -h : 0};
    rect->offsetMax = {half, position == BannerPosition::Top ? 0 : h};
    label_->SetText(network);
    root_->SetActive(true);
}

void AdBannerView::Hide() {
    if (root_) root_->SetActive(false);
}

bool AdBannerView::shown() const {
    return root_ && root_->activeSelf();
}

}  // namespace engine
