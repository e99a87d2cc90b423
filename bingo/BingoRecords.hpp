#pragma once
// Reading and writing the bingo records (wire/Bingo.hpp). Reading is lenient:
// missing keys stay at their defaults, unknown keys are ignored, and empty,
// malformed or wrong-typed text is no record. Both work for every bingo record.
#include <optional>
#include <string>
#include <string_view>

#include "wire/Bingo.hpp"

namespace Bingo {

template <class T>
std::string WriteRecord(const T& record);
template <class T>
std::optional<T> ReadRecord(std::string_view text);

// True for a number a card or the board can hold (1 … 75).
inline bool IsBingoNumber(int number) {
    return number >= kLowestNumber && number <= kHighestNumber;
}

}  // namespace Bingo
