/*
 * Runs one spin as two routines side by side: GetItemRequest fetches the prize while SpinAnimation
 * turns the wheel, and they meet through response, rewardItem and the press number _spin. Start
 * has to run first, because it sets angle, the unit of the sector arithmetic. The rotation falls
 * by curSpeed degrees a frame, so sectors pass in descending order.
 */
#include "rewards/WheelController.hpp"

#include <cmath>
#include <string>

#include "app/ExceptionsSystem.hpp"
#include "app/JSonWorker.hpp"
#include "app/MusicController.hpp"
#include "app/ServerRequest.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "rewards/RewardsRecords.hpp"

using app::ExceptionsSystem;
using app::ServerRequest;
using engine::Log;

namespace {

constexpr float kAcceleration = 10;  // degrees per frame, per second
constexpr float kSlowestCreep = 0.25f;
constexpr const char* kCannotShowPrize =
    "The wheel could not show your prize. Your balance is up to date.";

}  // namespace

void WheelController::OnEnable() {
    if (ExceptionsSystem::instance) ExceptionsSystem::instance->CheckNetwork();
    if (SpinButton) SpinButton->interactable = true;
}

void WheelController::Start() {
    // The draw overwrites the upper limit itself, so this wheel keeps one top speed for all its
    // spins.
    maxmaxSpeed = engine::Random::Range(minmaxSpeed, maxmaxSpeed);
    int n = Segments();
    if (n == 0) return;
    angle = 360 / n;
    itemAngle = float(angle);
    engine::Transform* parent = Holder ? Holder : &transform();
    for (int i = 0; i < n; ++i) {
        if (!ItemGameobj) break;
        auto& item = engine::Instantiate(ItemGameobj, parent);
        SpinItems.push_back(&item);
        // Of 12 items at radius 150, item 0 stands at (0, 150), the top, and item 3, a quarter
        // turn on, at (150, 0).
        double turn = double(i) / n * 2 * M_PI;  // clockwise as the player sees it
        item.transform().SetLocalPosition(
            {float(itemRadius * std::sin(turn)), float(itemRadius * std::cos(turn)), 0});
        if (auto* image = item.GetComponentInChildren<engine::Image>(true))
            image->sprite = AvailableRewards[size_t(i)];
        // Item 0 is turned by its direction to the centre plus 90 degrees: from (0, 150) that
        // direction is -90, which leaves it upright. The others follow from their predecessor, so
        // item 3 ends at -90.
        if (i == 0) {
            auto toCentre = -item.transform().localPosition().xy();
            float pointing = float(std::atan2(toCentre.y, toCentre.x) * 180 / M_PI);
            item.transform().SetLocalRotation(pointing + 90);
        } else {
            item.transform().SetLocalRotation(
                SpinItems[size_t(i) - 1]->transform().localRotation() - 30);
        }
        item.SetName(std::to_string(i));
    }
}

// fmod keeps the sign of a falling rotation, so -30 has to be lifted to 330.
float WheelController::RotationAngle() const {
    float a = std::fmod(transform().localRotation(), 360.f);
    return a < 0 ? a + 360 : a;
}

// With 30-degree segments sector 4 is centred on 120 degrees, and 350 degrees gives sector 12, the
// same place as sector 0. An angle of 0 means there is no layout yet and would divide by zero.
int WheelController::CurrentSector() const {
    if (angle == 0) return 0;
    return int(std::nearbyint(RotationAngle() / float(angle)));
}

void WheelController::Turn() {
    transform().SetLocalRotation(transform().localRotation() - curSpeed);
}

void WheelController::SpinBttnOnClick() {
    if (Segments() == 0) return;
    if (SpinButton) SpinButton->interactable = false;
    // The new number and the lowered flag come before both routines start, so neither takes an
    // earlier press's prize for its own.
    _spin += 1;
    response = false;
    StartRoutine(GetItemRequest(_spin));
    StartRoutine(SpinAnimation());
}

// The retry may be called after the wheel is gone; the Ref then leads to an empty routine. It
// keeps the press number, so its answer still counts for the spin in progress.
app::RetryRoutine WheelController::RetryOfRequest(int spin) {
    engine::Ref<WheelController> self(this);
    return {"GetItemRequest", [self, spin]() -> engine::Routine {
                if (auto* wheel = self.Get()) return wheel->GetItemRequest(spin);
                return {};
            }};
}

engine::Routine WheelController::GetItemRequest(int spin) {
    engine::Ref<WheelController> self(this);
    auto request = ServerRequest::Awaited(
        engine::WebRequest::PostForm(ServerRequest::UrlWithPort(wire::kDailySpin),
                                     std::string_view("123")),
        {{"Authorization", ServerRequest::Authorization()}});
    co_await request.Send();
    // The wheel may be destroyed while the request is under way, so no member is touched before
    // this check.
    if (!self) co_return;
    if (ServerRequest::IsNetworkError(request) || request.ResponseCode() >= 400) {
        Log::Error("GetItemRequest: " + request.Error());
        if (ExceptionsSystem::instance)
            ExceptionsSystem::instance->ServerNotRespond(RetryOfRequest(spin));
        // response stays false here, which keeps SpinAnimation turning until a retry brings the
        // answer.
        co_return;
    }
    auto answer = Rewards::ReadRewardItemAnswer(request.Text(), Segments());
    if (answer.refusal && !answer.refusal->message.empty()) {
        if (ExceptionsSystem::instance)
            ExceptionsSystem::instance->ShowMessage(
                answer.refusal->message, true,
                ExceptionsSystem::ExceptionType::No_Server_Connection);
        Close();
        co_return;
    }
    Log::Info(app::ForLog(request.Text()));
    if (!answer.record) {
        Log::Error("Can't read the spin answer: " + app::ForLog(request.Text()));
        if (ExceptionsSystem::instance)
            ExceptionsSystem::instance->ShowMessage(kCannotShowPrize, true,
                                                    ExceptionsSystem::ExceptionType::None);
        Close();
        if (app::JSonWorker::instance) app::JSonWorker::instance->UpdateUserInfo();
        co_return;
    }
    Answer(spin, *answer.record);
}

void WheelController::Answer(int spin, const RewardItem& item) {
    if (spin != _spin) return;
    rewardItem = item;
    Log::Info("Reard amount " + std::to_string(item.amount));
    response = true;
}

engine::Routine WheelController::SpinAnimation() {
    int spin = _spin;
    auto* music = app::MusicController::instance;
    if (audioSource && music) {
        audioSource->SetClip(music->WheelFortune);
        audioSource->Play();
    }
    while (curSpeed < maxmaxSpeed) {
        curSpeed += engine::Time::DeltaTime() * kAcceleration;
        Turn();
        co_await engine::NextFrame{};
    }
    while (!response || spin != _spin) {
        Turn();
        co_await engine::NextFrame{};
    }
    int n = Segments();
    int position = rewardItem.position;
    // The remainder of a negative number is negative in C++, hence the second one: with 12
    // segments position 3 gives -7, then 5. The slow-down starts from this sector.
    int target = ((position - 10) % n + n) % n;
    while (CurrentSector() != target) {
        Turn();
        co_await engine::NextFrame{};
    }
    // Leaves curSpeed below 1 degree a frame, a step too small to jump the 2-degree window that
    // ends MoveToItem.
    while (curSpeed >= 1) {
        curSpeed -= engine::Time::DeltaTime() * kAcceleration;
        Turn();
        co_await engine::NextFrame{};
    }
    co_await MoveToItem(position);
    Log::Info("must: " + std::to_string(position));
    int have = CurrentSector();
    Log::Info("have: " + std::to_string(have == n ? 0 : have == -1 ? n - 1 : have));
    if (audioSource) audioSource->Stop();
    WinReward = AvailableRewards[size_t(position)];
    co_await engine::NextFrame{};
    co_await engine::WaitRealtime{1};
    if (RewardIsReady.Empty())
        Log::Error("Error. No event connected to reward");
    else
        RewardIsReady();
}

engine::Routine WheelController::MoveToItem(int position) {
    // A long last frame of the slow-down may leave no speed at all; the creep still moves.
    curSpeed = std::max(curSpeed, kSlowestCreep);
    // The slow-down may end inside the segment's sector but past the pointer; the
    // alignment below would then stop on the next segment, so the creep goes round.
    float aligned = float((position + 1) * angle);
    auto past = [this, aligned] {
        float d = std::remainder(RotationAngle() - aligned, 360.f);
        return d < -1;
    };
    // With 30-degree segments position 3 needs sector 4, aligned at 120 degrees. Coming down to
    // 134 ends the loop; at 110 the wheel is 10 degrees beyond and goes round again.
    while (CurrentSector() != position + 1 || past()) {
        Turn();
        co_await engine::NextFrame{};
    }
    float s = float(360 / Segments());
    while (true) {
        // Measures how far the wheel is from a segment line: at 120.4 degrees a is 90.4 and rest
        // 0.4; at 119.5 a is 89.5 and rest 29.5, within a degree of angle. Both end the creep.
        float a = std::fabs(std::fmod(transform().localRotation() - itemAngle, 360.f));
        if (a > 180) a = 360 - a;
        float rest = std::fmod(a, s);
        if (std::fabs(rest) <= 1 || std::fabs(rest - float(angle)) <= 1) break;
        Turn();
        co_await engine::NextFrame{};
    }
}
