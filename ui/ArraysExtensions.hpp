#pragma once
// List and array helpers over any random-access container (std::vector,
// std::array, spans):
//   ListExtensions::Shuffle(list, random)   for each position i but the last,
//                                           swaps it with one drawn from i to the end
//   ArraysExtensions::ShiftToRight(list, n) rotates the elements right by n (taken
//                                           modulo the length; negative turns left)
//   ArraysExtensions::IsArraysElementsEqual(a, b)   the same elements in any order
// Empty and one-element lists are left as they are.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/Random.hpp"

namespace Project::Utilities {

struct ListExtensions {
    template <class List>
    static void Shuffle(List& list, engine::RandomGenerator& random) {
        const auto n = static_cast<int>(std::size(list));
        for (int i = 0; i + 1 < n; ++i) {
            using std::swap;
            swap(list[i], list[random.Range(i, n)]);
        }
    }
};

struct ArraysExtensions {
    template <class List>
    static void ShiftToRight(List& list, long long positions) {
        const auto n = static_cast<long long>(std::size(list));
        if (n < 2) return;
        const long long shift = ((positions % n) + n) % n;
        std::rotate(std::begin(list), std::begin(list) + (n - shift), std::end(list));
    }

    template <class A, class B>
    static bool IsArraysElementsEqual(const A& a, const B& b) {
        if (std::size(a) != std::size(b)) return false;
        std::vector<typename std::iterator_traits<decltype(std::begin(a))>::value_type> left(
            std::begin(a), std::end(a));
        std::vector<typename std::iterator_traits<decltype(std::begin(b))>::value_type> right(
            std::begin(b), std::end(b));
        std::sort(left.begin(), left.end());
        std::sort(right.begin(), right.end());
        return std::equal(left.begin(), left.end(), right.begin());
    }
};

}  // namespace Project::Utilities
