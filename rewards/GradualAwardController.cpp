/*
 * Loads the daily ladder, keeps it in gradualAwardInfo and turns taps into claims. IE_GetAwardInfo
 * fills and sorts the list and has the view build tiles from it; a tap then comes back through
 * GetAwardAction to GetAward, which checks it and starts IE_GetAward. That routine marks the entry
 * as claimed and tells the view. Everything rests on numbering: day n is entry n - 1 of the sorted
 * list, and its tile carries the number n.
 */
#include "rewards/GradualAwardController.hpp"

#include <algorithm>
#include <string>

#include "app/ExceptionsSystem.hpp"
#include "app/MusicController.hpp"
#include "app/ServerRequest.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/Text.hpp"
#include "rewards/CheckRewardOnStartput.hpp"
#include "rewards/CoinsAwardAnimation.hpp"
#include "rewards/GradualAwardView.hpp"
#include "rewards/RewardsRecords.hpp"

using app::ExceptionsSystem;
using app::ServerRequest;
using engine::Log;

void GradualAwardController::Start() {
    StartRoutine(IE_GetAwardInfo());
}

void GradualAwardController::OnEnable() {
    GetAwardAction = [this](int index) { GetAward(index); };
}

void GradualAwardController::OnDisable() {
    GetAwardAction.Reset();
}

bool GradualAwardController::AnyAvailable() const {
    // An empty ladder counts as nothing available, which leads to the wheel offer.
    return std::any_of(gradualAwardInfo.historyAwards.begin(), gradualAwardInfo.historyAwards.end(),
                       [](const HistoryAward& entry) { return entry.awardAvailable; });
}

engine::Routine GradualAwardController::IE_GetAwardInfo() {
    engine::Ref<GradualAwardController> self(this);
    auto request =
        ServerRequest::Awaited(engine::WebRequest::Get(ServerRequest::Url(wire::kDailyBonus)),
                               {{"Authorization", ServerRequest::Authorization()}});
    co_await request.Send();
    // The controller may be destroyed during the wait, so no member is touched before this test.
    if (!self) co_return;
    if (ServerRequest::IsNetworkError(request)) {
        if (auto* window = ExceptionsSystem::instance)
            window->ServerNotRespond({"IE_GetAwardInfo", [self]() -> engine::Routine {
                                          // The message window can hold this retry longer than the
                                          // controller lives; in that case it yields an empty
                                          // routine.
                                          if (auto* c = self.Get()) return c->IE_GetAwardInfo();
                                          return {};
                                      }});
        co_return;
    }
    Log::Info("IE_GetAwardInfo:" + app::ForLog(request.Text()));
    auto info = Rewards::ReadGradualAwardInfo(request.Text());
    if (!info) {
        Log::Error("Can't read the daily bonus ladder: " + app::ForLog(request.Text()));
        co_return;
    }
    // Reached only with a readable ladder, so `loaded` stays false after a failed first read.
    gradualAwardInfo = std::move(*info);
    loaded = true;
    if (AnyAvailable()) {
        GradualAwardView::ChangePanelState(true);
        auto& awards = gradualAwardInfo.historyAwards;
        // Position has to stand for the day, since claims look entries up by index: days 3, 1, 2
        // become 1, 2, 3, with day 2 at position 1. Entries with equal days keep the server's
        // order.
        std::stable_sort(awards.begin(), awards.end(),
                         [](const HistoryAward& a, const HistoryAward& b) {
                             return a.award.awardDay < b.award.awardDay;
                         });
        GradualAwardView::CreatingAwardPanel(awards, gradualAwardInfo.winStreak);
    } else {
        CheckRewardOnStartput::CheckDailySpin();
    }
}

bool GradualAwardController::CanGetAward(int index) const {
    const auto& awards = gradualAwardInfo.historyAwards;
    // `index` counts from 1, and the lower bound is tested first so that the conversion to size_t
    // cannot wrap. With a streak of 3 and seven entries, 3 passes if still available, while 0 and
    // 4 fail.
    return index >= 1 && index <= gradualAwardInfo.winStreak && size_t(index) <= awards.size() &&
           awards[size_t(index) - 1].awardAvailable;
}

void GradualAwardController::GetAward(int index) {
    const auto& awards = gradualAwardInfo.historyAwards;
    // The same limits as CanGetAward, split in two so that a day out of reach and a day already
    // claimed log different lines.
    if (gradualAwardInfo.winStreak < index || index < 1 || size_t(index) > awards.size()) {
        Log::Info("You can't get this reward now");
        return;
    }
    if (!awards[size_t(index) - 1].awardAvailable) {
        Log::Info("You have this reward");
        return;
    }
    // The entry stays available until the answer arrives, so availability alone would let a second
    // tap through.
    if (std::find(_claiming.begin(), _claiming.end(), index) != _claiming.end()) return;
    StartRoutine(IE_GetAward(index, awards[size_t(index) - 1].award.wonBonus));
}

// The amount travels by value, so the sum shown later does not depend on what the list holds after
// the wait.
engine::Routine GradualAwardController::IE_GetAward(int index, int wonAmount) {
    engine::Ref<GradualAwardController> self(this);
    _claiming.push_back(index);
    std::string body = Rewards::WriteAwardForRequest({index});
    Log::Info(body);
    auto put = engine::WebRequest::Put(ServerRequest::Url(wire::kDailyBonus), "");
    // `body` is a local of this routine and so outlives the send.
    put.SetBody(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()),
                                              body.size()));
    auto request = ServerRequest::Awaited(
        std::move(put),
        {{"Authorization", ServerRequest::Authorization()}, {"Content-Type", "application/json"}});
    co_await request.Send();
    if (!self) co_return;
    // Removed before the outcome is examined, so a claim that failed on the network can be tapped
    // or retried.
    std::erase(_claiming, index);
    if (ServerRequest::IsNetworkError(request)) {
        if (auto* window = ExceptionsSystem::instance)
            window->ServerNotRespond({"IE_GetAward", [self, index, wonAmount]() -> engine::Routine {
                                          if (auto* c = self.Get())
                                              return c->IE_GetAward(index, wonAmount);
                                          return {};
                                      }});
        co_return;
    }
    Log::Info(app::ForLog(request.Text()));
    auto& awards = gradualAwardInfo.historyAwards;
    // Done for a refusal too, so GetAward turns down further taps on that day. The size is tested
    // again because the list belongs to the controller and can change during the wait.
    if (size_t(index) <= awards.size()) awards[size_t(index) - 1].awardAvailable = false;
    auto refusal = app::ReadRefusal(request.Text());
    if (refusal && refusal->status == kRefusedStatus) {
        if (auto* window = ExceptionsSystem::instance)
            window->ShowMessage(refusal->message, true, ExceptionsSystem::ExceptionType::None);
    } else {
        if (auto* music = app::MusicController::instance)
            music->PlayOn(audioSource, music->DayReward);
        if (RewardScreen) RewardScreen->SetActive(true);
        if (WinMoneySum) WinMoneySum->text = std::to_string(wonAmount);
        lastAwardAmount = wonAmount;
    }
    // The view counts tiles from 0: day 3 is tile 2.
    GradualAwardView::ChangeAwardStateAction(index - 1, false);
}

void GradualAwardController::AddMoney() {
    if (coinsAwardAnimation) coinsAwardAnimation->StartAnimation(WinMoneySum);
    // The claimed day was marked when its answer came, so the panel stays open only if another day
    // is due.
    GradualAwardView::ChangePanelState(AnyAvailable());
}

void GradualAwardController::CheckIfLastAward() {
    if (!AnyAvailable()) CheckRewardOnStartput::CheckDailySpin();
}
