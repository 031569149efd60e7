#pragma once
// Text forms of indentation, vectors and arrays, for logs and debugging.
#include <charconv>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/util/Array2D.h"

namespace bladebolt {

// Two spaces per level; nothing for 0 or less.
std::string ToIndent(int indentationLevel);
// "(#hash) <x,y,z> " with six decimals and digit grouping for each coordinate.
std::string ToDetailedString(const engine::Vector3& v);
// The vector's hash as ToDetailedString shows it.
int32_t DetailedHash(const engine::Vector3& v);
// A float with `decimals` decimals and thousands grouping ("1,234.500000").
std::string GroupedFixed(float value, int decimals);

namespace text_detail {

template <class T>
void AppendItem(std::string& out, const T& item) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(item);
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, item);
        out.append(buffer, written.ptr);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += item ? "True" : "False";
    } else if constexpr (requires {
                             static_cast<bool>(item);
                             *item;
                         }) {
        if (item) AppendItem(out, *item);  // an empty element contributes nothing
    } else {
        out += ToText(item);
    }
}

}  // namespace text_detail

// "[a, b, c]".
template <class T>
std::string ArrayToString(std::span<const T> array) {
    std::string out = "[";
    for (size_t i = 0; i < array.size(); ++i) {
        if (i > 0) out += ", ";
        text_detail::AppendItem(out, array[i]);
    }
    return out + "]";
}

template <class T>
std::string ArrayToString(const std::vector<T>& array) {
    return ArrayToString(std::span<const T>(array));
}

// "[", then each row's elements joined by " , " and followed by ",\n", then "]".
template <class T>
std::string ArrayToString(const Array2D<T>& array) {
    std::string out = "[";
    for (int i = 0; i < array.rows(); ++i) {
        for (int j = 0; j < array.columns(); ++j) {
            if (j > 0) out += " , ";
            text_detail::AppendItem(out, array(i, j));
        }
        out += ",\n";
    }
    return out + "]";
}

}  // namespace bladebolt
