/*
 * Shows the drawn numbers as balls, from the drop to the pan or the chute. DropNumber starts the
 * drop, BallDrop dresses a ball, has it called out and starts IE_WaitingCrossOut, which ends in an
 * "In" path if the number is crossed out in time and an "Out" path if not. With an Animator the
 * steps in between arrive as the messages registered in Awake; without one the methods call each
 * other directly. NextBall is the ball being shown, CurrertBall the one sent out, currentBallsList
 * the chute and ballInPan the balls already moved to the pan.
 */
#include "bingo/ManController.hpp"

#include <algorithm>

#include "app/MusicController.hpp"
#include "bingo/BallController.hpp"
#include "bingo/CardNumber.hpp"
#include "bingo/Controller.hpp"
#include "bingo/Events.hpp"
#include "bingo/GameFieldGenerator.hpp"
#include "bingo/ScreenRandom.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

using engine::Log;

namespace Bingo {

namespace {

engine::GameObject* HolderOf(BallController* ball) {
    return ball ? ball->gameObject().parent() : nullptr;
}

// Dead refs are dropped along with the given ball, so passing nullptr just purges the dead ones.
void Erase(std::vector<engine::Ref<BallController>>& list, BallController* ball) {
    std::erase_if(list, [&](const auto& ref) { return !ref || ref.Get() == ball; });
}

}  // namespace

// The names are the link to the callers of these messages, so renaming a method here is harmless
// but changing a string is not.
void ManController::Awake() {
    RegisterMessage("BallDrop", [this] { BallDrop(); });
    RegisterMessage("AnounceColor", [this] { AnounceColor(); });
    RegisterMessage("PlayOut", [this] { PlayOut(); });
    RegisterMessage("CreateClone", [this] { CreateClone(); });
    RegisterMessage("DisableBall", [this] { DisableBall(); });
    RegisterMessage("AddCalories", [this] { AddCalories(); });
}

// AddNumberEvent is not subscribed here: IE_StartGame adds it once Starting is set, and OnDisable
// and ClearData remove it.
void ManController::OnEnable() {
    currentBallsList.clear();
    ballInPan.clear();
    DropInNumbers.clear();
    StartRoutine(IE_ChuteWatcher());
    Events::CreateGameField.Add(this, &ManController::StartGame);
    Events::AnimateBallToPanEvent.Add(this, &ManController::BallToPan);
    Events::AnimateWinLine.Add(this, &ManController::LineAcross);
    Events::AddOldBallEvent.Add(this, &ManController::AddOldBallToPan);
    Events::ClearGameEvent.Add(this, &ManController::ClearData);
}

void ManController::OnDisable() {
    Events::CreateGameField.Remove(this, &ManController::StartGame);
    Events::AnimateBallToPanEvent.Remove(this, &ManController::BallToPan);
    Events::AnimateWinLine.Remove(this, &ManController::LineAcross);
    Events::AddOldBallEvent.Remove(this, &ManController::AddOldBallToPan);
    Events::ClearGameEvent.Remove(this, &ManController::ClearData);
    Events::AddNumberEvent.Remove(this, &ManController::DropNumber);
}

void ManController::StartGame(const std::vector<Card>&) {
    StartRoutine(IE_StartGame());
}

engine::Routine ManController::IE_StartGame() {
    while (!Starting) co_await engine::NextFrame{};
    // A second StartGame without a clear in between would otherwise add the handler twice and drop
    // each number twice.
    if (!Events::AddNumberEvent.Contains(engine::HandlerKey::Of(this, &ManController::DropNumber)))
        Events::AddNumberEvent.Add(this, &ManController::DropNumber);
}

// Balls holds two entries per column, so it needs at least ten. Number 37 is in column 2 and gives
// 4 or 5; 75 gives 8 or 9. The pick is random, so two calls for one number may differ.
int ManController::ChooseBall(int number) {
    return 2 * GameFieldGenerator::ColumnOf(number) + ScreenRandom::Range(0, 2);
}

void ManController::DropNumber(int i) {
    // Kept in a member because with an Animator BallDrop runs later and takes no argument.
    currentNumber = i;
    if (Animations)
        Animations->SetTrigger("Drop");
    else
        BallDrop();
}

void ManController::PlaySound(const engine::AudioClipPtr& clip) {
    if (!NumberSound || !clip) return;
    float volume =
        app::MusicController::instance ? app::MusicController::instance->SoundVolume() : 1;
    NumberSound->PlayOneShot(clip, volume);
}

void ManController::BallDrop() {
    auto* ball = Balls[ChooseBall(currentNumber)];
    if (!ball) return;
    NextBall = ball;
    ball->inPan = 0;
    if (auto* holder = HolderOf(ball)) holder->SetActive(true);
    ball->SetNumber(currentNumber);

    // The calls are stored from number 1 at index 0. A number outside the list leaves clipNumber
    // null, and AnounceColor then stays silent.
    clipNumber = currentNumber >= 1 && currentNumber <= static_cast<int>(NumberCalls.size())
                     ? NumberCalls[currentNumber - 1]
                     : nullptr;
    if (clipNumber) Log::Info(clipNumber->name() + "Start");
    // The colour clip is found by name: it has to match the name of the ball's game object.
    auto colour = std::find_if(ColorCalls.begin(), ColorCalls.end(), [&](const auto& clip) {
        return clip && clip->name() == ball->gameObject().name();
    });
    if (colour != ColorCalls.end()) {
        PlaySound(*colour);
        // The number is called when the colour clip has run its length, so the two do not overlap.
        Invoke([this] { AnounceColor(); }, (*colour)->length(), "AnounceColor");
    } else {
        AnounceColor();
    }
    // Only one wait may run: an older one would reach its timeout early and send the new ball out.
    WaitingCrossOut.Stop();
    WaitingCrossOut = StartRoutine(IE_WaitingCrossOut());
}

void ManController::AnounceColor() {
    if (!clipNumber) return;
    PlaySound(clipNumber);
    Log::Info(clipNumber->name() + "End");
}

// Polls once per frame. The timeout is tested first, so a cross-out seen in the same frame as the
// timeout comes too late and the ball goes out.
engine::Routine ManController::IE_WaitingCrossOut() {
    const double start = engine::Time::GameTime();
    while (true) {
        if (engine::Time::GameTime() - start >= kWaitCrossOut) {
            PlayOut();
            co_return;
        }
        if (auto* ball = NextBall.Get(); ball && ball->Number() == CrossOutNumber) {
            // The number is queued because DisableBall resets NextBall, after which AddCalories
            // could no longer read it from the ball.
            DropInNumbers.push_back(ball->Number());
            if (Animations) {
                Animations->SetTrigger("In");
            } else {
                DisableBall();
                AddCalories();
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void ManController::PlayOut() {
    if (Animations) Animations->SetTrigger("Out");
    if (auto* ball = NextBall.Get()) {
        ball->SetEnabled(true);
        // CreateClone works from CurrertBall, so it has to be set before the direct call below.
        CurrertBall = ball;
    }
    if (!Animations) CreateClone();
}

void ManController::DisableBall() {
    if (auto* ball = NextBall.Get()) ball->PlayInCreateClone();
    NextBall.Reset();
}

// Takes the oldest queued number, so several pending ones are handled in the order they were
// crossed out.
void ManController::AddCalories() {
    if (DropInNumbers.empty()) return;
    int number = DropInNumbers.front();
    DropInNumbers.erase(DropInNumbers.begin());
    Controller::AddCaloriesAnimate(number);
}

void ManController::StaticAddCalories(int number) {
    Controller::AddCaloriesAnimate(number);
}

void ManController::CreateClone() {
    if (auto* ball = CurrertBall.Get()) ball->CreateClone(HolderOf(ball));
    NextBall.Reset();
}

// Looks for the number from the newest place to the oldest and stops at the first match. A ball
// still being shown or sent out only has inPan raised; a rolling or chute ball is moved to the pan
// list as well, and one already there is sent again.
void ManController::BallToPan(int number) {
    if (auto* ball = NextBall.Get(); ball && ball->Number() == number) {
        ++ball->inPan;
        return;
    }
    if (auto* ball = CurrertBall.Get(); ball && ball->Number() == number) {
        ++ball->inPan;
        return;
    }
    if (auto* ball = BallController::RollingBall.Get(); ball && ball->Number() == number) {
        ++ball->inPan;
        ball->ToPan();
        ballInPan.emplace_back(ball);
        Erase(currentBallsList, ball);
        BallController::RollingBall.Reset();
        return;
    }
    for (size_t i = 0; i < currentBallsList.size(); ++i) {
        auto* ball = currentBallsList[i].Get();
        if (!ball || ball->Number() != number) continue;
        ballInPan.emplace_back(ball);
        ++ball->inPan;
        ball->ToPan();
        ball->gameObject().SetLayer(BallController::kPushedLayer);
        // The balls after the gap are copied before the erase, since it shifts the list. Taking b
        // out of a, b, c, d makes c and d move while a stays.
        std::vector<engine::Ref<BallController>> behind(currentBallsList.begin() + i + 1,
                                                        currentBallsList.end());
        currentBallsList.erase(currentBallsList.begin() + i);
        for (auto& other : behind)
            if (auto* b = other.Get()) b->Move();
        return;
    }
    for (auto& ref : ballInPan)
        if (auto* ball = ref.Get(); ball && ball->Number() == number) {
            ++ball->inPan;
            ball->ToPan();
            return;
        }
}

void ManController::AddOldBallToPan(int number) {
    if (auto* ball = Balls[ChooseBall(number)]) ball->AddOldBallToPan(number);
}

void ManController::LineAcross(const std::vector<CardNumber*>& numbers, float cell_width) {
    std::vector<engine::Ref<BallController>> copies;
    for (auto* cell : numbers) {
        if (!cell) continue;
        auto* ball = Balls[ChooseBall(cell->Number())];
        if (!ball || !WinAnimateHolder) continue;
        auto* copy = ball->MakeCopy(WinAnimateHolder, cell->transform().position().xy(), 1);
        if (!copy) continue;
        // The source ball may carry another number of its column, so the copy gets the cell's own.
        copy->SetNumber(cell->Number());
        copy->transform().SetRotation(0);
        copy->gameObject().SetActive(true);
        copy->SetEnabled(true);
        if (copy->rect && cell_width > 0) {
            float width = copy->rect->size().x * copy->transform().lossyScale().x;
            if (width > 0) {
                // Fits the copy to the cell: a rect of 100 at world scale 2 is 200 wide, so for a
                // cell of 50 a local scale of 1 becomes 1 / 4 = 0.25.
                float scale = copy->transform().localScale().x / (width / cell_width);
                copy->transform().SetLocalScale({scale, scale, 1});
            }
        }
        copies.emplace_back(copy);
    }
    StartRoutine(IE_LineAcross(std::move(copies)));
}

// The list is taken by value because the routine outlives the call that starts it. A copy
// destroyed meanwhile is skipped but still uses up its delay.
engine::Routine ManController::IE_LineAcross(std::vector<engine::Ref<BallController>> balls) {
    co_await engine::WaitRealtime{kLineFirstDelay};
    for (auto& ref : balls) {
        if (auto* ball = ref.Get()) ball->WinAnimate();
        co_await engine::WaitRealtime{kLineBallDelay};
    }
}

engine::Routine ManController::IE_ChuteWatcher() {
    while (true) {
        // The purge comes first, so the size counts live balls and the front ref below can be used
        // without a null test.
        Erase(currentBallsList, nullptr);
        // At most one ball leaves per frame; with two too many, the second follows on the next
        // frame.
        if (currentBallsList.size() > kChuteCapacity) {
            auto* oldest = currentBallsList.front().Get();
            currentBallsList.erase(currentBallsList.begin());
            oldest->gameObject().SetLayer(BallController::kPushedLayer);
            oldest->LeaveChute();
            oldest->Move();
            oldest->AddToPan();
            engine::DestroyAfter(oldest->gameObject(), 5);
            for (auto& ref : currentBallsList)
                if (auto* ball = ref.Get()) ball->Move();
        }
        co_await engine::NextFrame{};
    }
}

// The balls in Balls are reused, so only their holders are hidden, while those in the chute, in
// the pan and rolling are destroyed. The wait is stopped first, so it cannot send a ball out after
// the reset.
void ManController::ClearData() {
    WaitingCrossOut.Stop();
    if (Animations) Animations->Play("Idle");
    NextBall.Reset();
    CurrertBall.Reset();
    for (auto* ball : Balls)
        if (auto* holder = HolderOf(ball)) holder->SetActive(false);
    for (auto* list : {&currentBallsList, &ballInPan}) {
        for (auto& ref : *list)
            if (auto* ball = ref.Get()) engine::Destroy(ball->gameObject());
        list->clear();
    }
    if (auto* ball = BallController::RollingBall.Get()) engine::Destroy(ball->gameObject());
    BallController::RollingBall.Reset();
    DropInNumbers.clear();
    // Numbers are ignored from here until a new StartGame subscribes again.
    Events::AddNumberEvent.Remove(this, &ManController::DropNumber);
}

}  // namespace Bingo
