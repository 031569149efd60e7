#pragma once
// A check of what the player can see and press right now, for layout tests at many window
// shapes: every control that can be reached (shown, not covered at its centre) lies inside the
// window, is at least the minimum touch size, and does not overlap another reachable control;
// every shown text fits its rectangle and runs into no other text of its group (siblings, or the
// texts of one control).
#include <string>
#include <vector>

namespace engine {

class UISystem;

struct LayoutCheckOptions {
    // The smallest side of a control, as a fraction of the window height (64 px at 720 p).
    float minTargetFraction = 64.0f / 720.0f;
    // Window pixels a text may run past its rectangle (antialiasing, outlines).
    float textSlack = 2.0f;
};

// One line per problem, naming the objects by scene path; empty when the layout is sound.
// Lays the interface out first; texts are measured as last drawn, so draw a frame before.
std::vector<std::string> CheckLayout(UISystem& ui, const LayoutCheckOptions& options = {});

}  // namespace engine
