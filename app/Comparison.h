#pragma once
// How scripts compare a value of the state dump with the value they expect.
#include <string_view>

#include "engine/debug/StateDump.h"

namespace bladebolt {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// "==", "!=", "<", "<=", ">", ">="; false for anything else.
bool ParseCompareOp(std::string_view text, CompareOp& op);
std::string_view CompareOpText(CompareOp op);

// Numbers closer than 1e-4 of the larger magnitude (at least 1e-4) count as equal, since game
// values are floats. Texts compare by their bytes. Ordering needs two numbers or two texts;
// anything else is only equal to a value of its own kind and content.
bool Compare(const engine::StateValue& found, CompareOp op, const engine::StateValue& expected);

}  // namespace bladebolt
