#pragma once
// BingoClient: one restaurant client of the bingo lobby, with the dish it
// orders (BingoClientData, a scene record), its coin rewards (AnimationRewards,
// booked into the local coin balance when claimed) and its two faces. A
// client takes part in the next game while `hasActive`; a card's first line
// completes its order during the game. The fades show or hide the whole
// client (its group) and its order picture; a new fade stops the running one.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class AnimationRewards;

namespace engine {
class AnimationClip;
class CanvasGroup;
class Image;
}  // namespace engine

namespace Bingo {

struct BingoClientData {
    std::string task;           // the ordered dish, shown above the client
    std::string dish;           // the dish
    std::string dishCompleted;  // the served dish
    std::shared_ptr<engine::AnimationClip> animationClip;  // the dish on level complete
};

class BingoClient : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    // Scene data.
    AnimationRewards* _animationRewards = nullptr;
    engine::Image* taskImage = nullptr;
    engine::GameObject* positiveEmoticon = nullptr;
    engine::GameObject* negativeEmoticon = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;

    bool hasActive = false;
    bool orderCompleted = false;

    void InitClient(const BingoClientData& data);
    void ActivateClient();
    void DeactivateClient();
    void ForceActivateClient();
    void ForceDeactivateClient();
    void PlayOutFadeAnimation();
    void PlayInFadeAnimation();
    void OrderCompleted() { orderCompleted = true; }
    void ClaimRewards();
    // Books the rewards at once, without a flight (the screen is closing).
    void BookRewardsNow();
    void ActivatePositiveIcon();
    void ActivateNegativeIcon();

    bool GetStatusClient() const { return hasActive; }
    bool GetStatusOrder() const { return orderCompleted; }
    const BingoClientData& GetBingoClientData() const { return _bingoClientData; }
    engine::Image* GetTaskImage() const { return taskImage; }
    AnimationRewards* GetAnimationRewards() const { return _animationRewards; }
    // Whether its rewards have been claimed since the order was completed.
    bool RewardsClaimed() const { return _claimed; }

private:
    void StopFades();
    void SetOpacity(float alpha);

    BingoClientData _bingoClientData;
    bool _claimed = false;
};

}  // namespace Bingo
