#pragma once
// SlotMachine::WinAnimationsController: the big-win animations. On WinAction
// it arms one by the ratio of the win to the last answer's bet (25 or more:
// 4, 15–24: 1, 8–14: 0, 4–7: 2, below 4: none); the model's results step then
// runs AnimateIE, which shows it with the background for AnimationTime
// seconds and plays the HugeWin sound for the object named "HugeWin (1)", the
// BigWin sound for the others. Animation 3 is the bonus game's announcement.
// It registers itself as `instance` when it starts.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class AudioSource;
}

namespace SlotMachine {

class WinAnimationsController : public engine::Component {
public:
    static inline WinAnimationsController* instance = nullptr;
    static constexpr int kBonusAnnouncement = 3;

    engine::GameObject* background = nullptr;
    std::vector<engine::GameObject*> Wins;
    engine::AudioSource* audio = nullptr;
    bool play = false;
    int index = 0;
    float AnimationTime = 3;

    // The animation for a win on a bet of `bet`; -1 for none.
    static int AnimationFor(int win, int bet);
    void CheckWin(int kcal);
    void AnimateWin(int i);
    void HideAnimate(int i);
    engine::Routine AnimateIE();

    void Start() override;
    void OnDisable() override;

private:
    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};

}  // namespace SlotMachine
