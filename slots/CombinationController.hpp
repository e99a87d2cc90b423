#pragma once
// SlotMachine::CombinationController: presents a spin's winning lines once
// the last reel has settled. Line by line (when there are two or more) it
// animates the line's symbols, lights its drawing and shows its prize; then
// all lines together with the spin's total (WinAction, once per spin with a
// win), which also stops the character waiting so that it eats the won items.
// After ShowingEndedAction it replays the lines until the next spin stops it.
// The spin button's skip sets AnimateTime to 0: the wait under way ends and
// the remaining lines are only added up.
//
// Line names (name_array) and drawings (lineDrawings) are scene data; a line
// whose name has no drawing logs "No Combination: " and the names, and still
// counts. A symbol's cell comes from the hub's GetItemFunc; a row or column
// name it does not know logs "GetItem Error" and that symbol is skipped.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "wire/Slots.hpp"

namespace SlotMachine {

class ItemController;

class CombinationController : public engine::Component {
public:
    std::vector<std::string> name_array;
    std::vector<engine::GameObject*> lineDrawings;
    std::map<std::string, engine::GameObject*> Combinations;

    float AnimateTime = 1;
    float defaultAnimateTime = 1;
    int lastWin = 0;

    void ShowCombinations(std::vector<CombinationsInfo> lines);
    void AnimationSpeedSetDefault() { AnimateTime = defaultAnimateTime; }
    void ForceStopAnimation() { AnimateTime = 0; }
    void StopPresentation();
    void HideAllLines();
    void LineAnimate(const CombinationsInfo& line);
    ItemController* GetItemPosition(const std::string& row, const std::string& column);
    bool Presenting() const { return presentation_.IsRunning(); }

    void OnEnable() override;

private:
    engine::Routine Presentation(std::vector<CombinationsInfo> lines);
    engine::Routine Replay(std::vector<CombinationsInfo> lines);
    engine::Routine Wait(float seconds, bool skippable);
    void HideLine(const CombinationsInfo& line);
    void SetWaiting(bool waiting);

    engine::RoutineHandle presentation_;
};

}  // namespace SlotMachine
