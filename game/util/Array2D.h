/*
 * Keeps two dimensions beside one flat vector, and both element accessors go through the same
 * index formula.
 */
#pragma once
// A rectangular array of rows × columns, stored row after row.
#include <cstddef>
#include <vector>

namespace bladebolt {

template <class T>
class Array2D {
  public:
    Array2D() = default;
    // A negative count becomes 0, which leaves the array empty.
    Array2D(int rows, int columns)
        : rows_(rows > 0 ? rows : 0),
          columns_(columns > 0 ? columns : 0),
          items_(static_cast<size_t>(rows_) * static_cast<size_t>(columns_)) {}

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    T& operator()(int row, int column) { return items_[Index(row, column)]; }
    const T& operator()(int row, int column) const { return items_[Index(row, column)]; }
    bool operator==(const Array2D&) const = default;

  private:
    // With 4 columns, element (2, 1) is at 2 × 4 + 1 = 9. Neither index is checked, so callers
    // keep both in range.
    size_t Index(int row, int column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(columns_) +
               static_cast<size_t>(column);
    }

    // Declared before items_, whose size the constructor computes from both counts.
    int rows_ = 0;
    int columns_ = 0;
    std::vector<T> items_;
};

}  // namespace bladebolt
