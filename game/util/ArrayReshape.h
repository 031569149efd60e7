#pragma once
// Reshaping between one- and two-dimensional arrays, and list copies, made of clones of the
// source's elements.
#include <optional>
#include <span>
#include <vector>

#include "game/util/Array2D.h"

namespace bladebolt {

// A type with a Clone() member is cloned by it; any other type by its copy.
template <class T>
T CloneOf(const T& item) {
    if constexpr (requires {
                      { item.Clone() } -> std::convertible_to<T>;
                  })
        return item.Clone();
    else
        return item;
}

// Column after column: element (i, j) lands at index i + rows × j.
template <class T>
std::vector<T> ToOneDimensionArray(const Array2D<T>& array) {
    std::vector<T> out;
    out.reserve(static_cast<size_t>(array.rows()) * static_cast<size_t>(array.columns()));
    for (int j = 0; j < array.columns(); ++j)
        for (int i = 0; i < array.rows(); ++i) out.push_back(CloneOf(array(i, j)));
    return out;
}

// w rows and h columns, element (i, j) from index i + j × w. A negative w or h counts as 0; a
// source with fewer than w × h elements gives no result.
template <class T>
std::optional<Array2D<T>> ToTwoDimensionalArray(std::span<const T> array, int w, int h) {
    Array2D<T> out(w, h);
    const size_t needed = static_cast<size_t>(out.rows()) * static_cast<size_t>(out.columns());
    if (array.size() < needed) return std::nullopt;
    for (int i = 0; i < out.rows(); ++i)
        for (int j = 0; j < out.columns(); ++j)
            out(i, j) = CloneOf(array[static_cast<size_t>(i) +
                                      static_cast<size_t>(j) * static_cast<size_t>(out.rows())]);
    return out;
}

template <class T>
std::optional<Array2D<T>> ToTwoDimensionalArray(const std::vector<T>& array, int w, int h) {
    return ToTwoDimensionalArray(std::span<const T>(array), w, h);
}

template <class T>
std::vector<T> CloneList(const std::vector<T>& listToClone) {
    std::vector<T> out;
    out.reserve(listToClone.size());
    for (const T& item : listToClone) out.push_back(CloneOf(item));
    return out;
}

}  // namespace bladebolt
