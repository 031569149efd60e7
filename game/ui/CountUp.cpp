/*
 * Replaces the number at the end of a label's text with a count that climbs from 0 back to it.
 * OnEnable only raises a flag; the first Update afterwards runs Begin, which splits the text into
 * prefix and target, and later updates advance the count until the target stands.
 */
#include "game/ui/CountUp.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.h"

namespace bladebolt {

using namespace engine;

void CountUp::OnEnable() {
    counting_ = false;
    starting_ = true;
}

void CountUp::Begin() {
    starting_ = false;
    counting_ = false;
    if (!label) return;
    // Whoever opened the screen has written the final text by now: its number is the target.
    const std::string& text = label->text;
    size_t start = text.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    // Text with no trailing digits stays as it is; at most nine digits keeps stoi within an int.
    if (start == text.size() || text.size() - start > 9) return;
    prefix_ = text.substr(0, start);
    target_ = std::stoi(text.substr(start));
    seconds_ = 0;
    counting_ = true;
    Show(0);
}

int CountUp::ShownAt(int target, float seconds) const {
    if (duration <= 0 || seconds >= duration) return target;
    const float t = std::max(seconds, 0.0f) / duration;
    // Halfway through, a target of 1250 gives 0.75 * 1250 = 937.5, shown as 937.
    const float eased = 1 - (1 - t) * (1 - t);  // quick at first, settling on the total
    return std::min(target, static_cast<int>(std::floor(target * eased)));
}

void CountUp::Update() {
    if (starting_) Begin();
    if (!counting_) return;
    seconds_ += Time::deltaTime();
    const int value = ShownAt(target_, seconds_);
    Show(value);
    if (value == target_ && seconds_ >= duration) counting_ = false;
}

void CountUp::Show(int value) {
    if (!label) return;
    shown_.assign(prefix_);
    fmt::format_to(std::back_inserter(shown_), "{}", value);
    label->SetText(shown_);
}

}  // namespace bladebolt
