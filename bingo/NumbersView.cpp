/*
 * Lights board labels on a draw event and turns them back on a clear event. ColorOf holds the one
 * rule from number to colour, used both for the labels and for the answer to GetColorByNumber.
 * InitPanel can build the labels in number order, which is what makes i - 1 the index of number i.
 */
#include "bingo/NumbersView.hpp"

#include <string>

#include "bingo/BingoRecords.hpp"
#include "bingo/Events.hpp"
#include "bingo/GameFieldGenerator.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"

namespace Bingo {

void NumbersView::Start() {
    Events::AddNumberEvent.Add(this, &NumbersView::ActiveNumberByIndex);
    GetColorByNumber.Add(this, &NumbersView::ColorOf);
    Events::ClearGameEvent.Add(this, &NumbersView::ResetAllColors);
}

void NumbersView::OnDisable() {
    Events::AddNumberEvent.Remove(this, &NumbersView::ActiveNumberByIndex);
    GetColorByNumber.Remove(this, &NumbersView::ColorOf);
    Events::ClearGameEvent.Remove(this, &NumbersView::ResetAllColors);
}

// A column past the end of numberColors gets the default colour, so a short list is never read out
// of range.
engine::Color NumbersView::ColorOf(int number) {
    int column = GameFieldGenerator::ColumnOf(number);
    return column < static_cast<int>(numberColors.size()) ? numberColors[column] : defaultColor;
}

void NumbersView::ActiveNumberByIndex(int i) {
    ActiveNumberByIndexWithColorReturn(i);
}

engine::Color NumbersView::ActiveNumberByIndexWithColorReturn(int i) {
    engine::Color color = ColorOf(i);
    // The list may be shorter than the number range: with 60 labels, number 61 is logged and
    // lights nothing, yet its colour is still returned.
    if (!IsBingoNumber(i) || i > static_cast<int>(numbersLabels.size())) {
        engine::Log::Error("No board label for number " + std::to_string(i));
        return color;
    }
    if (auto* label = numbersLabels[i - 1]) label->color = color;
    return color;
}

void NumbersView::ResetColor(engine::Text& text) {
    text.color = defaultColor;
}

void NumbersView::ResetAllColors() {
    for (auto* label : numbersLabels)
        if (label) ResetColor(*label);
}

void NumbersView::InitPanel() {
    // Leaving before the clear keeps labels already set in the scene.
    if (!numberHolder || !labelTemplate) return;
    numbersLabels.clear();
    for (int n = kLowestNumber; n <= kHighestNumber; ++n) {
        auto& label = labelTemplate(*numberHolder, n);
        label.text = std::to_string(n);
        label.color = defaultColor;
        numbersLabels.push_back(&label);
    }
}

}  // namespace Bingo
