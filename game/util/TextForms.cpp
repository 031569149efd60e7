/*
 * Formats a vector by joining a hash of its raw coordinate bits with three fixed-decimal numbers,
 * whose whole digits are grouped by a loop; indentation is a plain run of spaces.
 */
#include "game/util/TextForms.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace bladebolt {

std::string ToIndent(int indentationLevel) {
    return indentationLevel > 0 ? std::string(static_cast<size_t>(indentationLevel) * 2, ' ')
                                : std::string();
}

namespace {

// 0.0 and -0.0 compare equal but differ in the sign bit, so both give 0 and hash alike.
int32_t Bits(float f) {
    return f == 0.0f ? 0 : std::bit_cast<int32_t>(f);
}

}  // namespace

int32_t DetailedHash(const engine::Vector3& v) {
    // The left shift is taken on the unsigned pattern so high bits fall off without overflow.
    const auto y = static_cast<int32_t>(static_cast<uint32_t>(Bits(v.y)) << 2);
    return Bits(v.x) ^ y ^ (Bits(v.z) >> 2);
}

std::string GroupedFixed(float value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "∞" : "-∞");
    char buffer[128];
    // The largest float has 39 digits before the point, which leaves room for 88 decimals.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::fixed, decimals);
    const std::string_view digits(buffer, static_cast<size_t>(written.ptr - buffer));
    // With 0 decimals there is no point, and the whole text counts as integer digits.
    const size_t point = std::min(digits.find('.'), digits.size());
    std::string out;
    // A value that shows as zero keeps no minus sign.
    if (std::signbit(value) && digits.find_first_not_of("0.") != std::string_view::npos) out += '-';
    for (size_t i = 0; i < point; ++i) {
        // For 1234 the comma goes in at i = 1, where 4 - 1 = 3 digits remain.
        if (i > 0 && (point - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    out += digits.substr(point);
    return out;
}

std::string ToDetailedString(const engine::Vector3& v) {
    return "(#" + std::to_string(DetailedHash(v)) + ") <" + GroupedFixed(v.x, 6) + "," +
           GroupedFixed(v.y, 6) + "," + GroupedFixed(v.z, 6) + "> ";
}

}  // namespace bladebolt
