#pragma once
// ManController: the cook who announces the numbers. Each drawn number drops
// as a ball of its column's colour into his hands ("Drop"), is called out
// (colour, then number) and waits three seconds: crossed out in time it is
// caught ("In") and goes into the pan with one calorie step; otherwise it is
// missed ("Out") and rolls onto the chute, where it waits until its number is
// crossed out (then it flies to the pan) or until more than seven balls lie
// there (the oldest is pushed into the pan for nothing). A won line's balls
// fly from the card into the pan, each adding its own number.
//
// The cook's animations call BallDrop during "Drop", DisableBall and
// AddCalories during "In", CreateClone during "Out". The statics are shared
// with the cards (CrossOutNumber) and the session client (Starting).
// Subscriptions are made when enabled and removed when disabled.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Bingo.hpp"

namespace engine {
class Animator;
class AudioSource;
class Transform;
}  // namespace engine

namespace Bingo {

class BallController;
class CardNumber;

class ManController : public engine::Component {
public:
    static constexpr double kWaitCrossOut = 3;
    static constexpr size_t kChuteCapacity = 7;
    static constexpr double kLineFirstDelay = 0.2;
    static constexpr double kLineBallDelay = 0.4;

    static inline bool Starting = false;
    static inline int CrossOutNumber = 0;
    static inline engine::Ref<BallController> NextBall;
    static inline engine::Ref<BallController> CurrertBall;
    static inline std::vector<engine::Ref<BallController>> currentBallsList;
    static inline std::vector<engine::Ref<BallController>> ballInPan;
    static inline engine::RoutineHandle WaitingCrossOut;

    // Scene data.
    engine::AudioSource* NumberSound = nullptr;
    std::array<BallController*, 10> Balls{};
    engine::Animator* Animations = nullptr;
    engine::Transform* WinAnimateHolder = nullptr;
    // The 75 number calls (entry n - 1 for n) and the colour calls, named as their balls.
    std::vector<engine::AudioClipPtr> NumberCalls;
    std::vector<engine::AudioClipPtr> ColorCalls;

    std::vector<int> DropInNumbers;
    int currentNumber = 0;
    engine::AudioClipPtr clipNumber;

    void StartGame(const std::vector<Card>& cards);
    void DropNumber(int i);
    void BallDrop();
    void AnounceColor();
    void PlayOut();
    void CreateClone();
    void DisableBall();
    void AddCalories();
    static void StaticAddCalories(int number);
    void BallToPan(int number);
    void LineAcross(const std::vector<CardNumber*>& numbers, float cell_width);
    void AddOldBallToPan(int number);
    void ClearData();
    static int ChooseBall(int number);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine IE_StartGame();
    engine::Routine IE_WaitingCrossOut();
    engine::Routine IE_ChuteWatcher();
    engine::Routine IE_LineAcross(std::vector<engine::Ref<BallController>> balls);
    void PlaySound(const engine::AudioClipPtr& clip);

    static inline engine::StaticReset reset_{[] {
        Starting = false;
        CrossOutNumber = 0;
        NextBall.Reset();
        CurrertBall.Reset();
        currentBallsList.clear();
        ballInPan.clear();
        WaitingCrossOut = {};
    }};
};

}  // namespace Bingo
