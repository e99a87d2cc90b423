/*
 * Shows the winning lines of a spin in one routine: each line in turn, then all together, then a
 * replay that repeats until it is stopped. LineAnimate turns row and column names into cells
 * through GetItemPosition and switches on the drawing found by name in the map that OnEnable
 * fills. Totals and amounts go out through the hub's actions. AnimateTime is read again at each
 * stage, so setting it to zero cuts a running presentation short.
 */
#include "slots/CombinationController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotController.hpp"
#ifdef SLOTS_HAS_GYM
#include "gym/CharacterAnimController.hpp"
#endif

namespace SlotMachine {

void CombinationController::OnEnable() {
    Combinations.clear();
    // Stops at the shorter list, so a name without a drawing gets no entry; for a repeated name
    // the last drawing wins.
    for (size_t i = 0; i < name_array.size() && i < lineDrawings.size(); ++i)
        Combinations[name_array[i]] = lineDrawings[i];
}

void CombinationController::SetWaiting([[maybe_unused]] bool waiting) {
#ifdef SLOTS_HAS_GYM
    CharacterAnimController::IsWaiting = waiting;
#endif
}

void CombinationController::ShowCombinations(std::vector<CombinationsInfo> lines) {
#ifdef SLOTS_HAS_GYM
    CharacterAnimController::MealAtTheMoment.clear();
#endif
    // Replay is awaited inside Presentation, so this one handle stops either stage before the new
    // lines take over.
    presentation_.Stop();
    presentation_ = StartRoutine(Presentation(std::move(lines)));
}

void CombinationController::StopPresentation() {
    presentation_.Stop();
}

void CombinationController::HideAllLines() {
    for (auto* drawing : lineDrawings)
        if (drawing) drawing->SetActive(false);
}

void CombinationController::HideLine(const CombinationsInfo& line) {
    auto it = Combinations.find(line.combinationName);
    if (it != Combinations.end() && it->second) it->second->SetActive(false);
}

ItemController* CombinationController::GetItemPosition(const std::string& row,
                                                       const std::string& column) {
    int rowIndex = -1;
    int columnIndex = -1;
    for (int i = 0; i < kRows; ++i)
        if (row == kRowNames[size_t(i)]) rowIndex = i;
    for (int i = 0; i < kReels; ++i)
        if (column == kColumnNames[size_t(i)]) columnIndex = i;
    // An unknown name leaves its index at -1. The null result makes LineAnimate skip that cell and
    // go on with the rest.
    if (rowIndex < 0 || columnIndex < 0) {
        engine::Log::Error("GetItem Error");
        return nullptr;
    }
    return Singleton::GetItemFunc(columnIndex, rowIndex);
}

void CombinationController::LineAnimate(const CombinationsInfo& line) {
    for (const auto& item : line.items)
        if (auto* cell = GetItemPosition(item.row, item.column)) cell->Animate();
    auto it = Combinations.find(line.combinationName);
    if (it != Combinations.end() && it->second) {
        it->second->SetActive(true);
        return;
    }
    engine::Log::Error("No Combination: " + line.combinationName);
    for (const auto& name : name_array) engine::Log::Error(name);
}

engine::Routine CombinationController::Wait(float seconds, bool skippable) {
    const double start = engine::Time::RealTime();
    // Checked every frame, so a skippable wait ends on the first frame that finds AnimateTime at
    // zero.
    while (engine::Time::RealTime() - start < seconds && !(skippable && AnimateTime == 0))
        co_await engine::NextFrame{};
}

// Takes the lines by value because the routine runs on long after ShowCombinations has returned; a
// reference would dangle.
engine::Routine CombinationController::Presentation(std::vector<CombinationsInfo> lines) {
    for (const auto& line : lines) {
        // With lastWin at 0, lines worth 10 and 25 report 10 and then 35.
        lastWin += line.wonAmount;
        Singleton::ChangeLastWinAction(lastWin);
        // A single line skips this round, since the joint showing below presents it anyway.
        if (AnimateTime != 0 && lines.size() >= 2) {
            LineAnimate(line);
            Singleton::ShowLineAmountAction(line.wonAmount);
            co_await Wait(AnimateTime, true);
            HideLine(line);
        }
    }
    if (AnimateTime != 0) {
        for (const auto& line : lines) LineAnimate(line);
        if (lastWin != 0) {
            Singleton::WinAction(lastWin);
            SetWaiting(false);
        } else {
            SetWaiting(true);
        }
        co_await Wait(AnimateTime, false);
        HideAllLines();
    } else if (lastWin > 0) {
        Singleton::WinAction(lastWin);
        SetWaiting(false);
    } else {
        SetWaiting(true);
    }
    co_await Wait(0.5f, false);
    Singleton::ShowingEndedAction();
    co_await Wait(defaultAnimateTime, false);
    // Replay never returns by itself, so nothing may follow it here. Without lines the routine
    // simply ends.
    if (!lines.empty()) co_await Replay(std::move(lines));
}

engine::Routine CombinationController::Replay(std::vector<CombinationsInfo> lines) {
    while (true) {
        for (const auto& line : lines) {
            LineAnimate(line);
            Singleton::ShowLineAmountAction(line.wonAmount);
            co_await Wait(1, false);
            HideLine(line);
        }
        co_await Wait(defaultAnimateTime, false);
        for (const auto& line : lines) LineAnimate(line);
        Singleton::ShowAllLineAmountAction(lastWin);
        co_await Wait(defaultAnimateTime, false);
        HideAllLines();
        co_await Wait(defaultAnimateTime, false);
    }
}

}  // namespace SlotMachine
