/*
 * Decides whether a comparison between two dumped values holds. Order reduces a pair to -1, 0 or 1
 * plus a flag saying whether that sign means anything, and Compare reads both: equality looks at
 * the number alone, while the four ordering operators also need the flag. ParseCompareOp and
 * CompareOpText translate operators from and to their text.
 */
#include "app/Comparison.h"

#include <algorithm>
#include <cmath>

namespace bladebolt {
namespace {

using engine::StateValue;
using Kind = StateValue::Kind;

constexpr double kTolerance = 1e-4;

// -1, 0 or 1; `ordered` false when the two values have no order.
int Order(const StateValue& a, const StateValue& b, bool& ordered) {
    ordered = a.kind == b.kind && (a.kind == Kind::Number || a.kind == Kind::Text);
    if (a.kind == Kind::Number && b.kind == Kind::Number) {
        // The margin grows with the values but never drops below 1e-4. 1000 and 1000.05 are equal,
        // the margin being about 0.1; 0 and 0.0002 are not.
        const double scale = std::max({1.0, std::abs(a.number), std::abs(b.number)});
        if (std::abs(a.number - b.number) <= kTolerance * scale) return 0;
        return a.number < b.number ? -1 : 1;
    }
    // `ordered` is false here, so the 1 means unequal and not greater: the number 3 against the
    // text "3" satisfies != and fails >.
    if (a.kind != b.kind) return 1;
    switch (a.kind) {
        case Kind::Null:
            return 0;
        case Kind::Bool:
            return a.boolean == b.boolean ? 0 : 1;
        default:
            return a.text == b.text ? 0 : (a.text < b.text ? -1 : 1);
    }
}

}  // namespace

bool ParseCompareOp(std::string_view text, CompareOp& op) {
    static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual}};
    for (const auto& [t, o] : kOps)
        if (t == text) {
            op = o;
            return true;
        }
    return false;
}

std::string_view CompareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
    }
    return "?";
}

bool Compare(const StateValue& found, CompareOp op, const StateValue& expected) {
    bool ordered = false;
    const int order = Order(found, expected, ordered);
    switch (op) {
        case CompareOp::Equal:
            return order == 0;
        case CompareOp::NotEqual:
            return order != 0;
        case CompareOp::Less:
            return ordered && order < 0;
        case CompareOp::LessEqual:
            // Two equal booleans give order 0 but have no order, so == holds for them and <= does
            // not.
            return ordered && order <= 0;
        case CompareOp::Greater:
            return ordered && order > 0;
        case CompareOp::GreaterEqual:
            return ordered && order >= 0;
    }
    return false;
}

}  // namespace bladebolt
