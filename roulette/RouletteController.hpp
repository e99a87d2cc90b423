#pragma once
// RouletteController: the table. It keeps the chips on the table (Bets, in
// placing order), the chips of the last spin (OldBets, for rebet) and the
// stake labels; it lights the numbers under the chip cursor, places, undoes,
// rebets and resets chips, builds the number cells, starts a spin and, when
// the ball has landed, shows the result: the winning cell blinks, the chips
// fly to the win or lose tray and are refunded to the counters (the player's
// balance then equals the server's), and the number joins the history.
//
// It owns nothing but its lists; chips and labels live under their holders
// and are reached through Refs. The payout table is for display only: the
// server's wonAmount is what the player receives.
#include <map>
#include <optional>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"
#include "roulette/BetTextController.hpp"
#include "roulette/RouletteBet.hpp"
#include "roulette/RouletteItems.hpp"

class RouletteController : public engine::Component {
public:
    static inline RouletteController* instance = nullptr;
    // The zero cell, where a chip on zero alone sits.
    static inline engine::Ref<engine::Transform> ZeroItemTransform;

    static constexpr engine::Color Red = engine::Color::Rgb(196, 32, 38);
    static constexpr engine::Color Black = engine::Color::Rgb(28, 28, 28);
    static constexpr engine::Color Green = engine::Color::Rgb(0, 200, 60);
    static constexpr float kLabelJoinDistance = 10;
    static constexpr float kLabelRemoveDistance = 6;
    static constexpr float kLabelOffset = 5;
    static constexpr int kHistoryLength = 7;  // the results the history row shows

    // Betting (scene data).
    std::vector<Roulette::ChosenItem*> rouletteItems;  // found among the children at start
    Roulette::ZeroController* ZeroItem = nullptr;
    std::vector<engine::Color> Colors;  // one per number 1..36
    engine::Prefab betTextTemplate;     // builds a BetTextController with its Text
    engine::Transform* BetsTextHolder = nullptr;
    engine::AudioSource* audioSource = nullptr;
    // The table layout: number cells are built from the template under the parent.
    engine::Prefab cellTemplate;  // builds a ChosenItem with a disabled StreetController child
    engine::Transform* cellsParent = nullptr;

    // Spin (scene data).
    engine::Animator* anim = nullptr;
    engine::Transform* LoseBetPosition = nullptr;
    engine::Transform* WinBetPosition = nullptr;
    engine::GameObject* RebetScreen = nullptr;
    engine::AudioClipPtr winSound, loseSound;
    engine::Transform* resultHistory = nullptr;
    engine::Prefab historyTemplate;  // builds a Text

    // State.
    std::vector<engine::Ref<RouletteBet>> Bets;
    std::vector<engine::Ref<RouletteBet>> OldBets;
    std::vector<engine::Ref<RouletteBet>> WinBets;
    std::vector<engine::Ref<Roulette::BetTextController>> BetsText;
    std::optional<std::vector<int>> HighLightingArray;
    std::map<int, int> WinRules;  // numbers covered -> multiplier

    RouletteController();

    void AddBet(RouletteBet* bet);
    void AddBetText(RouletteBet* bet);
    void ChangeBetText(engine::Vec2 position, int amount);
    void ShowRouletteItems(const std::vector<int>& indexes);
    void HideRouletteItems(const std::vector<int>& indexes);
    void Undo();
    void Rebet();
    void ResetBets();
    void RecalculateBets();
    void ExecuteItems();

    void RouletteRoll();
    engine::Routine Roll();
    void ReturnControll();
    engine::Routine WinHighLight(int winningNumber);
    engine::Routine MoveBets(int winningIndex);

    bool IsRolling() const { return rolling_; }
    bool OnTable(const RouletteBet* bet) const;
    // The answer of the spin now being shown (winning number, won amount).
    int LastWinningNumber() const { return winningNumber_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Subscribe();
    void Unsubscribe();
    void Light(int index, bool on);
    void OnRollEnd(int winningNumber) { winningNumber_ = winningNumber; }
    void OnWinAction(int won) { wonAmount_ = won; }
    static void SetInput(bool enabled);
    static void SetCursorCollider(bool enabled);

    bool subscribed_ = false;
    bool started_ = false;
    engine::AnimatorCullingMode tableCulling_ = engine::AnimatorCullingMode::AlwaysAnimate;
    static inline engine::Ref<engine::Component> disabledInput_;
    static inline engine::StaticReset reset_{[] {
        instance = nullptr;
        ZeroItemTransform.Reset();
        disabledInput_.Reset();
    }};
    bool rolling_ = false;
    bool movingBets_ = false;
    int winningNumber_ = 0;
    int wonAmount_ = 0;
    engine::RoutineHandle rollRoutine_;
};
