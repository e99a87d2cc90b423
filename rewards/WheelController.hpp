#pragma once
// WheelController: the daily prize wheel. When it starts it draws its top
// speed and lays out one item per picture of `AvailableRewards` around its
// centre under `Holder` (item i turned i/N of a turn clockwise and named "i").
// The spin button's SpinBttnOnClick asks the server for the prize
// (GetItemRequest) and turns the wheel at the same time; the wheel speeds up,
// keeps its top speed until the answer is in, runs in, slows down and creeps
// until the won segment stands under the pointer (sector `position` + 1 of
// its rounding rule), aligns, waits a second and raises RewardIsReady with
// WinReward set to the segment's picture.
//
// Each press takes the spin button off until the wheel is enabled again and
// waits for its own answer. A network failure or error status hands a retry
// to the message window while the wheel keeps turning; a refusal with a
// message shows it and raises Close (the wheel panel and the reward window
// close); an answer the wheel cannot show is logged, closes the wheel and
// re-reads the user record, where the server's credit shows.
#include <optional>
#include <string>
#include <vector>

#include "app/RetryRoutine.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Rewards.hpp"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

class WheelController : public engine::Component {
public:
    using RewardItem = ::RewardItem;
    using GetReward = engine::Event<>;

    static inline RewardItem rewardItem;
    static inline std::optional<std::string> WinReward;
    static inline engine::Event<> Close;
    static inline GetReward RewardIsReady;

    // Scene data.
    std::vector<std::string> AvailableRewards;
    engine::Prefab ItemGameobj;
    engine::Transform* Holder = nullptr;
    engine::Button* SpinButton = nullptr;
    engine::AudioSource* audioSource = nullptr;
    float itemRadius = 150;  // the template's offset from the wheel's centre
    float minmaxSpeed = 10;
    float maxmaxSpeed = 50;

    std::vector<engine::GameObject*> SpinItems;
    float curSpeed = 0;
    float itemAngle = 0;
    int angle = 0;
    bool response = false;

    void SpinBttnOnClick();
    // The request of press `spin`; its answer counts only while that press is the last.
    engine::Routine GetItemRequest(int spin);
    engine::Routine SpinAnimation();
    // Creeps at the speed left over until segment `position` stands under the pointer.
    engine::Routine MoveToItem(int position);

    // The wheel's rotation angle about its axis, 0 to 360.
    float RotationAngle() const;
    // Rotation angle ÷ segment angle, rounded half to even: 0 to N.
    int CurrentSector() const;
    int Segments() const { return int(AvailableRewards.size()); }

    void OnEnable() override;
    void Start() override;

private:
    void Turn();
    app::RetryRoutine RetryOfRequest(int spin);
    void Answer(int spin, const RewardItem& item);

    int _spin = 0;  // the press whose answer this wheel waits for
    int _answered = -1;

    static inline engine::StaticReset reset_{[] {
        rewardItem = {};
        WinReward.reset();
        Close.Clear();
        RewardIsReady.Clear();
    }};
};
