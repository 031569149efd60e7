#include "game/util/Rounding.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace bladebolt {

float RoundHalfToEven(float v) {
    if (!std::isfinite(v)) return v;
    // std::round and the difference below are exact in float: no v + 0.5 that rounds itself.
    const float away = std::round(v);
    if (std::fabs(away - v) != 0.5f) return away;
    const float half = away / 2.0f;
    return std::trunc(half) == half ? away : away - std::copysign(1.0f, v);
}

float Rounded(float value) {
    return RoundHalfToEven(value * 100.0f) / 100.0f;
}

engine::Vector3 Rounded(const engine::Vector3& value) {
    return {Rounded(value.x), Rounded(value.y), Rounded(value.z)};
}

engine::Vector3 RoundedByDecimal(const engine::Vector3& value) {
    return Rounded(value);
}

namespace {

// Adds one unit at the last digit of `digits` (only '0'..'9' and one '.'), carrying leftwards.
void IncrementDecimal(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

float GetRoundedValue(float value) {
    if (!std::isfinite(value)) return value;
    constexpr int kDecimals = 3;
    // The shortest decimal that reads back as this float, written out without an exponent.
    char buffer[64];
    const float magnitude = std::fabs(value);
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    std::string digits(buffer, written.ptr);
    const size_t point = digits.find('.');
    if (point == std::string::npos || digits.size() - point - 1 <= kDecimals) return value;
    const bool roundUp = digits[point + 1 + kDecimals] >= '5';
    digits.resize(point + 1 + kDecimals);
    if (roundUp) IncrementDecimal(digits);
    float rounded = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), rounded);
    return std::copysign(rounded, value);
}

float GetRoundedValue(float value, float precision) {
    if (precision == 0 || !std::isfinite(value)) return value;
    return RoundHalfToEven(value * precision) / precision;
}

int32_t Checksum(float input) {
    const float r = RoundHalfToEven(input * 100.0f);
    if (r == 0.0f) return 0;
    return std::bit_cast<int32_t>(r);
}

}  // namespace bladebolt
