/*
 * Draws a full-screen ad layer from the engine's own UI objects and animates it without any media
 * file. The constructor builds the whole object tree once and leaves it inactive; Show fills in
 * the texts, picks the parts for the mode and activates the root, and Hide only deactivates it, so
 * the same tree serves each ad. While it is up, the caller passes the elapsed time, progress,
 * closability and status text to Animate, which keeps no clock of its own. A click on the close
 * button goes out through the callback given at construction.
 */
#include "engine/ads/AdOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

Color Hex(const char* hex) {
    // Text that does not parse as a colour gives white instead of failing.
    return Color::FromHex(hex).value_or(Color::white());
}

// The offsets count from the anchors: with both anchors at one point they give the size (-90 to 90
// is 180 wide), with anchors 0 to 1 they are margins. The object must already have its
// RectTransform, as those made by Add do.
void Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
           Vector2 offsetMax) {
    auto* rect = go->GetComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->offsetMin = offsetMin;
    rect->offsetMax = offsetMax;
}

Text* Label(GameObject* go, int size, bool bold, TextAnchor alignment, const Color& color) {
    auto* t = go->AddComponent<Text>();
    t->fontSize = size;
    t->bold = bold;
    t->alignment = alignment;
    t->color = color;
    return t;
}

// A colour wheel walk for the picture: hue in turns.
Color Hue(float turns, float alpha) {
    // Dropping the whole turns lets time grow without limit and also wraps negatives: 1.25 turns
    // leave 0.25, so h is 1.5.
    const float h = (turns - std::floor(turns)) * 6;
    // The channel that ramps up and down between the full and the zero one; h of 1.5 gives x = 0.5
    // and the colour {0.5, 1, 0}.
    const float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
    Color c;
    if (h < 1)
        c = {1, x, 0};
    else if (h < 2)
        c = {x, 1, 0};
    else if (h < 3)
        c = {0, 1, x};
    else if (h < 4)
        c = {0, x, 1};
    else if (h < 5)
        c = {x, 0, 1};
    else
        c = {1, 0, x};
    c.a = alpha;
    return c;
}

}  // namespace

AdOverlay::AdOverlay(Runtime& rt, std::function<void()> onClose) : onClose_(std::move(onClose)) {
    Build(rt);
}

GameObject* AdOverlay::Add(const char* name, GameObject* parent) {
    GameObject* go = parent->runtime()->CreateObject(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>();
    return go;
}

void AdOverlay::Build(Runtime& rt) {
    GameObject* root = rt.CreateObject(kRootName);
    rt.DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = kSortOrder;
    // An opaque backdrop that catches every pointer: nothing of the game can be touched.
    backdrop_ = root->AddComponent<Image>();
    backdrop_->color = Hex("#05070D");
    root_ = root;

    GameObject* picture = Add("Picture", root);
    Place(picture, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    picture_ = picture;
    // Animate walks the same five slots of blobs_, so both loops must change together.
    for (int i = 0; i < 5; ++i) {
        GameObject* blob = Add("Blob", picture);
        Place(blob, {0.5f, 0.5f}, {0.5f, 0.5f}, {-90, -90}, {90, 90});
        Image* img = blob->AddComponent<Image>();
        img->shape = ImageShape::Circle;
        img->raycastTarget = false;
        blobs_[i] = img;
    }
    GameObject* star = Add("Star", picture);
    Place(star, {0.5f, 0.5f}, {0.5f, 0.5f}, {-140, -140}, {140, 140});
    star_ = star->AddComponent<Image>();
    star_->shape = ImageShape::Star;
    star_->color = Hex("#FFB020");
    star_->raycastTarget = false;

    GameObject* card = Add("Card", root);
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {-420, -200}, {420, 200});
    Image* cardImage = card->AddComponent<Image>();
    cardImage->shape = ImageShape::RoundedRect;
    cardImage->cornerRadius = 24;
    cardImage->color = Hex("#22304F");
    cardImage->raycastTarget = false;
    GameObject* headline = Add("Headline", card);
    Place(headline, {0, 0}, {1, 1}, {40, 40}, {-40, -40});
    headline_ = Label(headline, 44, true, TextAnchor::MiddleCenter, Hex("#F4F7FC"));
    card_ = card;

    GameObject* network = Add("Network", root);
    Place(network, {0, 1}, {0.7f, 1}, {52, -96}, {0, -22});
    network_ = Label(network, 34, true, TextAnchor::UpperLeft, Hex("#F4F7FC"));
    network_->outline = true;
    GameObject* sponsored = Add("Sponsored", root);
    Place(sponsored, {0, 1}, {0.7f, 1}, {52, -132}, {0, -96});
    Label(sponsored, 22, false, TextAnchor::UpperLeft, Hex("#9AA6BF"))->text = "Sponsored";

    GameObject* status = Add("Status", root);
    // Ends 136 units before the right edge, which keeps the text clear of the close button
    // starting at 124.
    Place(status, {0.5f, 1}, {1, 1}, {0, -96}, {-136, -22});
    status_ = Label(status, 30, true, TextAnchor::MiddleRight, Hex("#F4F7FC"));
    status_->outline = true;

    GameObject* bar = Add("Progress", root);
    Place(bar, {0, 0}, {1, 0}, {52, 24}, {-52, 40});
    Image* barBack = bar->AddComponent<Image>();
    barBack->color = Hex("#1A1F2B");
    barBack->raycastTarget = false;
    GameObject* fill = Add("Fill", bar);
    fill_ = fill->AddComponent<Image>();
    // The bar's length comes from fillAmount, which Animate sets to the progress.
    fill_->type = ImageType::Filled;
    fill_->color = Hex("#FFB020");
    fill_->raycastTarget = false;
    progress_ = bar;

    GameObject* close = Add("Close", root);
    Place(close, {1, 1}, {1, 1}, {-124, -112}, {-40, -28});
    Image* closeImage = close->AddComponent<Image>();
    closeImage->shape = ImageShape::RoundedRect;
    closeImage->cornerRadius = 20;
    closeImage->color = Hex("#3A4660");
    close_ = close->AddComponent<Button>();
    // The handler holds `this`, so the overlay must stay at its address for as long as the button
    // can be clicked. Calling an empty std::function would throw, hence the test.
    close_->AddOnClick([this] {
        if (onClose_) onClose_();
    });
    GameObject* cross = Add("Label", close);
    Label(cross, 44, true, TextAnchor::MiddleCenter, Hex("#F4F7FC"))->text = "\u00D7";

    root->SetActive(false);
}

void AdOverlay::Show(AdOverlayMode mode, std::string_view network, std::string_view headline) {
    if (!root_) return;
    mode_ = mode;
    network_->SetText(network);
    headline_->SetText(headline);
    const bool video = mode == AdOverlayMode::Video;
    picture_->SetActive(true);
    progress_->SetActive(video);
    card_->SetActive(!video);
    root_->SetActive(true);
    // Puts the first frame in its starting state, so nothing of the previous ad shows: time and
    // progress zero, no status, and the close button enabled until a later call says otherwise.
    Animate(0, 0, true, {});
}

// Each value is computed from `seconds` alone, so calls may skip or repeat times without drift.
void AdOverlay::Animate(float seconds, float progress, bool closable, std::string_view status) {
    if (!root_) return;
    backdrop_->color = Color::Lerp(Hex("#05070D"), Hue(seconds * 0.05f, 1), 0.25f);
    for (int i = 0; i < 5; ++i) {
        // Each blob has its own speed (0.6 to 1.2 radians a second) and a head start of 1.3
        // radians per index, so they neither start together nor move in step; at 1 s blob 2 is at
        // 0.9 + 2.6 = 3.5.
        const float phase = seconds * (0.6f + 0.15f * static_cast<float>(i)) + 1.3f * i;
        auto* rect = blobs_[i]->rectTransform();
        rect->SetAnchoredPosition({380 * std::sin(phase), 220 * std::sin(phase * 1.7f + i)});
        // Five hues a fifth of the wheel apart, going round once in 10 s.
        blobs_[i]->color = Hue(seconds * 0.1f + 0.2f * static_cast<float>(i), 0.55f);
    }
    star_->transform()->SetLocalRotation(Quaternion::Euler(0, 0, -40 * seconds));
    const float pulse = 1 + 0.08f * std::sin(seconds * 4);
    star_->transform()->SetLocalScale({pulse, pulse, 1});
    fill_->fillAmount = progress;
    close_->interactable = closable;
    status_->SetText(status);
}

void AdOverlay::Hide() {
    if (root_) root_->SetActive(false);
}

bool AdOverlay::shown() const {
    return root_ && root_->activeSelf();
}

}  // namespace engine
