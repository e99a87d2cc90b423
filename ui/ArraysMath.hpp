#pragma once
// Index arithmetic of grids stored row by row: (x, y) <-> x + y·width. A
// width of 0 or less counts as a single row.
#include <utility>

namespace Project::Utilities {

struct Vector2Int {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};

struct ArraysMath {
    static constexpr int Array2dIndexTo1d(int x, int y, int width) { return x + y * width; }
    static constexpr Vector2Int Array1dIndexTo2d(int index, int width) {
        if (width <= 0) return {index, 0};
        return {index % width, index / width};
    }
};

}  // namespace Project::Utilities

// The same formulas under the name the reversed grid uses.
struct MathGridAutofit : Project::Utilities::ArraysMath {};
