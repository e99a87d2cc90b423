/*
 * Drives a client's visibility, order picture, mood icon and one-time payout. Showing and hiding
 * each have a faded and an immediate form, and both begin by stopping running fades, so the latest
 * call decides the final opacity. ClaimRewards and BookRewardsNow share the _claimed flag, so a
 * client pays by one of the two routes, once, until InitClient clears the flag for a new order.
 */
#include "bingo/BingoClient.hpp"

#include "engine/anim/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "rewards/AnimationRewards.hpp"
#include "rewards/ItemType.hpp"

namespace Bingo {

void BingoClient::InitClient(const BingoClientData& data) {
    _bingoClientData = data;
    orderCompleted = false;
    _claimed = false;
    if (taskImage) {
        taskImage->sprite = data.task;
        taskImage->gameObject().SetActive(true);
    }
}

void BingoClient::StopFades() {
    if (_canvasGroup) engine::Tweens::Kill(*_canvasGroup);
    if (taskImage) engine::Tweens::Kill(*taskImage);
}

void BingoClient::SetOpacity(float alpha) {
    StopFades();
    if (_canvasGroup) _canvasGroup->alpha = alpha;
    if (taskImage) taskImage->color.a = alpha;
}

void BingoClient::PlayOutFadeAnimation() {
    StopFades();
    if (!_canvasGroup) return;
    // The picture fades in only after the group has finished, so full view takes 0.5 + 0.5 = 1
    // second. The Ref lets the callback skip an image destroyed in the meantime.
    engine::Ref<engine::Image> order(taskImage);
    engine::Tweens::Fade(*_canvasGroup, 1, kFadeSeconds).OnComplete([order] {
        if (auto* image = order.Get()) engine::Tweens::Fade(*image, 1, kFadeSeconds);
    });
}

void BingoClient::PlayInFadeAnimation() {
    StopFades();
    if (taskImage) engine::Tweens::Fade(*taskImage, 0, kFadeSeconds);
    if (_canvasGroup) engine::Tweens::Fade(*_canvasGroup, 0, kFadeSeconds);
}

void BingoClient::ActivateClient() {
    hasActive = true;
    PlayOutFadeAnimation();
}

void BingoClient::DeactivateClient() {
    hasActive = false;
    PlayInFadeAnimation();
}

void BingoClient::ForceActivateClient() {
    hasActive = true;
    SetOpacity(1);
}

void BingoClient::ForceDeactivateClient() {
    hasActive = false;
    SetOpacity(0);
}

// Claims once: the delivery and a screen left mid-delivery both ask.
void BingoClient::ClaimRewards() {
    if (_claimed || !_animationRewards) return;
    _claimed = true;
    _animationRewards->ClaimRewards();
}

void BingoClient::BookRewardsNow() {
    // The flag is set before paying, so a later ClaimRewards returns early. Rewards without a type
    // are skipped.
    if (_claimed || !_animationRewards) return;
    _claimed = true;
    for (auto& reward : _animationRewards->GetRewards())
        if (reward.type) reward.type->IncrementBalance(reward.rewardsCount);
}

void BingoClient::ActivatePositiveIcon() {
    if (negativeEmoticon) negativeEmoticon->SetActive(false);
    if (positiveEmoticon) positiveEmoticon->SetActive(true);
}

void BingoClient::ActivateNegativeIcon() {
    if (positiveEmoticon) positiveEmoticon->SetActive(false);
    if (negativeEmoticon) negativeEmoticon->SetActive(true);
}

}  // namespace Bingo
