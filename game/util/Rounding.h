#pragma once
// Rounding of single-precision values and the fingerprint of a float, as saved and compared
// values use them.
#include <cstdint>

#include "engine/math/Vector3.h"

namespace bladebolt {

// To the nearest whole number, an exact half going to the even neighbour; exact for every float.
float RoundHalfToEven(float v);

// To two decimals: value × 100 (in single precision), rounded halves to even, ÷ 100.
float Rounded(float value);
engine::Vector3 Rounded(const engine::Vector3& value);
engine::Vector3 RoundedByDecimal(const engine::Vector3& value);

// To three decimals of the value's shortest exact decimal form, midpoints away from zero
// (2.0005 → 2.001). Non-finite values come back unchanged.
float GetRoundedValue(float value);
// To steps of 1 / precision, halves to even. A precision of 0 (or a non-finite value) leaves the
// value unchanged.
float GetRoundedValue(float value, float precision);

// The bit pattern of value × 100 rounded, read as a signed integer; 0 when that rounds to zero.
int32_t Checksum(float input);

}  // namespace bladebolt
