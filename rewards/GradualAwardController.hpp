#pragma once
// GradualAwardController: the daily bonus ladder's server calls and claim
// rules. When it starts it reads the ladder (IE_GetAwardInfo); with a day due
// the ladder opens (GradualAwardView::ChangePanelState) and its tiles are
// built, else the daily wheel is offered (CheckRewardOnStartput's
// CheckDailySpin). A tap on a due tile claims it (IE_GetAward): the server's
// confirmation opens the reward screen with the day's bonus, a refusal (an
// Error with status 503) shows the server's message; either way the tile
// shows claimed. The collect button (AddMoney) pays the bonus with the coin
// animation and closes the ladder when nothing is left to claim.
//
// A second tap on a day whose claim is on its way sends nothing. Network
// failures hand a retry to the message window. An answer that does not read
// as a ladder leaves the ladder closed, with a log line.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Rewards.hpp"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

class CoinsAwardAnimation;

class GradualAwardController : public engine::Component {
public:
    static constexpr int kRefusedStatus = 503;

    static inline engine::Hook<void(int)> GetAwardAction;
    static inline int lastAwardAmount = 0;

    // Scene data.
    engine::Text* WinMoneySum = nullptr;
    engine::GameObject* RewardScreen = nullptr;
    CoinsAwardAnimation* coinsAwardAnimation = nullptr;
    engine::AudioSource* audioSource = nullptr;

    GradualAwardInfo gradualAwardInfo;
    bool loaded = false;

    void GetAward(int index);
    bool CanGetAward(int index) const;
    void AddMoney();
    void CheckIfLastAward();
    bool AnyAvailable() const;

    engine::Routine IE_GetAwardInfo();
    engine::Routine IE_GetAward(int index, int wonAmount);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<int> _claiming;  // days whose claim waits for its answer

    static inline engine::StaticReset reset_{[] {
        GetAwardAction.Reset();
        lastAwardAmount = 0;
    }};
};
