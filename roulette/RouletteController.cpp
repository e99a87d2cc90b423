/*
 * Runs the roulette table: it keeps the chips and their stake labels, lights the covered cells and
 * plays a round. RouletteRoll starts Roll, which locks input and raises SpinRequest; later
 * ReturnControll starts WinHighLight, which flashes the winning cell, has MoveBets clear the table
 * and unlocks input. winningNumber_ and wonAmount_ must be set before ReturnControll is raised.
 * Bets holds the chips on the table, OldBets those of the last finished spin for Rebet, and
 * BetsText the labels. While rolling_ is set, Undo, ResetBets, Rebet and a second roll do nothing.
 */
#include "roulette/RouletteController.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "app/AppHooks.hpp"
#include "app/ExceptionsSystem.hpp"
#include "app/MusicController.hpp"
#include "app/ScenesController.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Text.hpp"
#include "roulette/DibController.hpp"
#include "roulette/RouletteEvents.hpp"

using namespace engine;
using Roulette::BetTextController;
using Roulette::ChosenItem;

namespace {

float SoundVolume() {
    return app::MusicController::instance ? app::MusicController::instance->SoundVolume() : 1.f;
}

// Depth is left out because labels are placed at z 0, whatever the depth of their chip.
float Distance2D(Vec3 a, Vec3 b) {
    return (a.xy() - b.xy()).Length();
}

}  // namespace

RouletteController::RouletteController() {
    // In each pair but {5, 5} the second number is 36 / first − 1, the usual roulette odds: 4
    // gives 8 and 18 gives 1.
    WinRules = {{1, 35}, {2, 17}, {3, 11}, {4, 8}, {5, 5}, {6, 5}, {12, 2}, {18, 1}};
}

void RouletteController::Start() {
    started_ = true;
    OldBets.clear();
    BetsText.clear();
    rouletteItems = gameObject().GetComponentsInChildren<ChosenItem>(true);
    // Light and WinHighLight use a cell's index as its place in this list, so the indexes must run
    // 0, 1, 2 and on without gaps or repeats.
    std::stable_sort(rouletteItems.begin(), rouletteItems.end(),
                     [](const ChosenItem* a, const ChosenItem* b) { return a->index < b->index; });
    if (ZeroItem) ZeroItemTransform = &ZeroItem->transform();
    Subscribe();
}

void RouletteController::OnEnable() {
    instance = this;
    // Before Start the cells are not collected yet, so the first subscription is left to Start;
    // later enables subscribe here.
    if (started_) Subscribe();
}

void RouletteController::OnDisable() {
    Unsubscribe();
    // Another controller may have become the instance meanwhile, and its registration must stay.
    if (instance == this) instance = nullptr;
}

void RouletteController::OnDestroy() {
    // A table destroyed during a spin no longer reaches the end of WinHighLight, so input is given
    // back here.
    if (rolling_) SetInput(true);
}

void RouletteController::Subscribe() {
    // Without this guard a second call would add the handlers twice, and one chip would enter Bets
    // two times.
    if (subscribed_) return;
    subscribed_ = true;
    // The show and hide hooks hold one handler, set by assignment and emptied by Reset; the events
    // below take added handlers.
    RouletteEvents::ShowRouletteItems = [this](const std::vector<int>& a) { ShowRouletteItems(a); };
    RouletteEvents::HideRouletteItems = [this](const std::vector<int>& a) { HideRouletteItems(a); };
    RouletteEvents::AddBet.Add(this, &RouletteController::AddBet);
    RouletteEvents::ReturnControll.Add(this, &RouletteController::ReturnControll);
    RouletteEvents::RemoveBet.Add(this, &RouletteController::ChangeBetText);
    RouletteEvents::RollEnd.Add(this, &RouletteController::OnRollEnd);
    RouletteEvents::WinAction.Add(this, &RouletteController::OnWinAction);
}

void RouletteController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    RouletteEvents::ShowRouletteItems.Reset();
    RouletteEvents::HideRouletteItems.Reset();
    RouletteEvents::AddBet.Remove(this, &RouletteController::AddBet);
    RouletteEvents::ReturnControll.Remove(this, &RouletteController::ReturnControll);
    RouletteEvents::RemoveBet.Remove(this, &RouletteController::ChangeBetText);
    RouletteEvents::RollEnd.Remove(this, &RouletteController::OnRollEnd);
    RouletteEvents::WinAction.Remove(this, &RouletteController::OnWinAction);
}

// R rebets; not while a spin runs, when the table takes no chips.
void RouletteController::Update() {
    if (!rolling_ && Input::GetKeyDown(KeyCode::R)) Rebet();
}

bool RouletteController::OnTable(const RouletteBet* bet) const {
    // Pass a live chip: null would match an entry whose chip has been destroyed.
    return std::any_of(Bets.begin(), Bets.end(),
                       [bet](const Ref<RouletteBet>& b) { return b.Get() == bet; });
}

// ---- betting ----

void RouletteController::AddBet(RouletteBet* bet) {
    if (!bet) return;
    // New chips go to the end, which is what lets Undo take back the latest one first.
    Bets.emplace_back(bet);
    AddBetText(bet);
    auto* music = app::MusicController::instance;
    if (audioSource && music && music->SetChips)
        audioSource->PlayOneShot(music->SetChips, SoundVolume());
}

void RouletteController::AddBetText(RouletteBet* bet) {
    Vec3 at = bet->transform().position();
    BetTextController* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (auto& ref : BetsText) {
        BetTextController* label = ref.Get();
        if (!label) continue;
        float d = Distance2D(label->transform().position(), at);
        if (d < best) {
            best = d;
            nearest = label;
        }
    }
    // A chip close to a label adds to it, so a stake of 50 on a label of 100 shows 150. New labels
    // sit kLabelOffset below their chip, so the join and remove distances must both be larger than
    // that offset for a spot to find its own label.
    if (nearest && best < kLabelJoinDistance) {
        nearest->SetAmount(nearest->Amount() + bet->Amount);
        return;
    }
    if (!betTextTemplate) return;
    GameObject& made = Instantiate(betTextTemplate, BetsTextHolder);
    made.transform().SetPosition({at.x, at.y - kLabelOffset, 0});
    auto* label = made.GetComponent<BetTextController>();
    if (!label) label = &made.AddComponent<BetTextController>();
    label->startPos = made.transform().position();
    label->SetAmount(bet->Amount);
    BetsText.emplace_back(label);
}

// Takes the amount off the first label within range of the removed chip. A label that reaches 0 is
// destroyed and dropped; the return right after the erase keeps the invalid iterator from being
// used.
void RouletteController::ChangeBetText(Vec2 position, int amount) {
    for (auto it = BetsText.begin(); it != BetsText.end(); ++it) {
        BetTextController* label = it->Get();
        if (!label) continue;
        if ((label->transform().position().xy() - position).Length() >= kLabelRemoveDistance)
            continue;
        label->SetAmount(label->Amount() - amount);
        if (label->Amount() <= 0) {
            Destroy(label->gameObject());
            BetsText.erase(it);
        }
        return;
    }
}

void RouletteController::Light(int index, bool on) {
    // Index -1 stands for zero, which has its own item outside the list; the numbers 1 and up are
    // at number − 1.
    if (index == -1) {
        if (ZeroItem) ZeroItem->ShowElement(on);
        return;
    }
    if (index >= 0 && index < static_cast<int>(rouletteItems.size()))
        rouletteItems[index]->ShowElement(on);
}

void RouletteController::ShowRouletteItems(const std::vector<int>& indexes) {
    if (indexes.empty()) return;
    if (HighLightingArray) {
        // A larger lit set wins over a smaller one. With 12 cells lit, a request for 1 is ignored;
        // with 1 lit, a request for 12 puts it out first.
        if (HighLightingArray->size() > indexes.size()) return;
        if (HighLightingArray->size() < indexes.size())
            for (int index : *HighLightingArray) Light(index, false);
    }
    HighLightingArray = indexes;
    for (int index : indexes) Light(index, true);
}

void RouletteController::HideRouletteItems(const std::vector<int>& indexes) {
    for (int index : indexes) Light(index, false);
    // Forgetting the set lets the next request through whatever its size.
    HighLightingArray.reset();
}

void RouletteController::Undo() {
    if (rolling_) return;
    while (!Bets.empty() && !Bets.back()) Bets.pop_back();
    if (Bets.empty()) return;
    RouletteBet* bet = Bets.back().Get();
    Bets.pop_back();
    // Raised while the chip still exists, as its position tells ChangeBetText which label to
    // reduce.
    RouletteEvents::RemoveBet(bet->transform().position().xy(), bet->Amount);
    bool old = std::any_of(OldBets.begin(), OldBets.end(),
                           [bet](const Ref<RouletteBet>& b) { return b.Get() == bet; });
    // A chip from the last spin is only hidden, since Rebet can bring it back; one placed since
    // then is destroyed.
    if (old)
        bet->gameObject().SetActive(false);
    else
        Destroy(bet->gameObject());
}

void RouletteController::ResetBets() {
    // Needed for the loop to end: during a spin Undo returns without removing anything, and Bets
    // would never become empty.
    if (rolling_) return;
    while (!Bets.empty()) Undo();
}

void RouletteController::Rebet() {
    if (rolling_) return;
    // Works on a copy, so that handlers reached through TryBet may change OldBets without breaking
    // the loop.
    std::vector<Ref<RouletteBet>> old = OldBets;
    for (auto& ref : old) {
        RouletteBet* bet = ref.Get();
        if (!bet || OnTable(bet)) continue;
        // The first chip refused ends the rebet; those accepted before it stay on the table.
        if (!RouletteEvents::TryBet(bet)) break;
        bet->gameObject().SetActive(true);
        bet->Replace();
    }
    // Labels are matched by position, so they are rebuilt from Bets once the chips are back in
    // their places.
    for (auto& ref : BetsText)
        if (ref) Destroy(ref->gameObject());
    BetsText.clear();
    for (auto& ref : Bets)
        if (ref) AddBetText(ref.Get());
}

// A refused re-charge means the chips were never paid for out of this
// balance: they leave the table without a refund.
void RouletteController::RecalculateBets() {
    // True means the chips may stay. On false the table is emptied, but OldBets is kept: its
    // entries for destroyed chips become null and Rebet skips them.
    if (RouletteEvents::RecalculateBets()) return;
    for (auto& ref : Bets)
        if (ref) Destroy(ref->gameObject());
    for (auto& ref : BetsText)
        if (ref) Destroy(ref->gameObject());
    Bets.clear();
    WinBets.clear();
    BetsText.clear();
}

// Builds one cell per colour, with number k + 1 and index k. Start collects the cells once, so
// cells made after it are not in rouletteItems.
void RouletteController::ExecuteItems() {
    if (!cellTemplate) return;
    for (size_t k = 0; k < Colors.size(); ++k) {
        int number = static_cast<int>(k) + 1;
        GameObject& cell = Instantiate(cellTemplate, cellsParent);
        cell.SetName("Item" + std::to_string(number));
        auto* item = cell.GetComponent<ChosenItem>();
        if (!item) continue;
        item->index = static_cast<int>(k);
        if (item->Icon) item->Icon->color = Colors[k];
        if (item->numberLabel) item->numberLabel->text = std::to_string(number);
        if (number % 3 != 0) continue;
        if (auto* street = cell.GetComponentInChildren<Roulette::StreetController>(true)) {
            // Each third cell carries the street of its row, indexed by the row's first cell:
            // Item3 has k = 2 and street 0, Item6 has street 3.
            street->index = static_cast<int>(k) - 2;
            street->gameObject().SetActive(true);
            street->SetEnabled(true);
            if (auto* box = street->GetComponent<BoxCollider2D>()) box->SetEnabled(true);
        }
    }
}

// ---- spin ----

void RouletteController::SetInput(bool enabled) {
    if (!enabled) {
        Component* system = nullptr;
        if (auto* scenes = app::ScenesController::instance) system = scenes->eventSystem;
        if (!system) system = EventSystem::current();
        if (!system) return;
        system->SetEnabled(false);
        // The component switched off is remembered, so enabling turns on that same one. If none
        // was switched off, or it has been destroyed, enabling does nothing.
        disabledInput_ = system;
        return;
    }
    if (auto* system = disabledInput_.Get()) system->SetEnabled(true);
    disabledInput_.Reset();
}

void RouletteController::SetCursorCollider(bool enabled) {
    auto* cursor = Roulette::DibController::current;
    if (cursor && cursor->collider) cursor->collider->SetEnabled(enabled);
}

void RouletteController::RouletteRoll() {
    if (rolling_) return;
    // Destroyed chips are dropped first, so a table holding only dead entries counts as empty.
    std::erase_if(Bets, [](const Ref<RouletteBet>& b) { return !b; });
    if (Bets.empty()) {
        if (auto* popups = app::ExceptionsSystem::instance)
            popups->ShowMessage("Please make a bet", true,
                                app::ExceptionsSystem::ExceptionType::Rebet);
        return;
    }
    // Set before the routine starts, so a second press cannot begin another roll.
    rolling_ = true;
    rollRoutine_ = StartRoutine(Roll());
}

Routine RouletteController::Roll() {
    if (RebetScreen) RebetScreen->SetActive(false);
    RouletteEvents::RollStart();
    SetInput(false);
    if (anim) {
        // Kept for WinHighLight, which puts the mode back; until then the table animates even when
        // out of view.
        tableCulling_ = anim->cullingMode;
        anim->cullingMode = AnimatorCullingMode::AlwaysAnimate;
    }
    SetCursorCollider(false);
    if (anim) {
        anim->SetTrigger("ChangeState");
        co_await WaitRealtime{anim->GetCurrentStateInfo().length};
    }
    // Collected after the wait, so a chip destroyed during the animation is not passed on as a
    // dangling pointer.
    std::vector<RouletteBet*> bets;
    for (auto& ref : Bets)
        if (ref) bets.push_back(ref.Get());
    RouletteEvents::SpinRequest(bets);
    app::AppHooks::SetCanShowLvlUpMessage(false);
}

void RouletteController::ReturnControll() {
    StartRoutine(WinHighLight(winningNumber_));
}

Routine RouletteController::WinHighLight(int w) {
    Image* light = nullptr;
    Color iconColor = Color::White();
    // Finds the light of number w: 0 is the zero item, 17 is cell 16. For a number off the table
    // light stays null, yet the routine runs on, because input has to be unlocked at its end.
    if (w == 0) {
        if (ZeroItem) light = ZeroItem->Light ? ZeroItem->Light : ZeroItem->GetComponent<Image>();
    } else if (w >= 1 && w <= static_cast<int>(rouletteItems.size())) {
        ChosenItem* cell = rouletteItems[w - 1];
        light = cell->LightImage();
        if (cell->Icon) iconColor = cell->Icon->color;
    }
    // The colour before the flashing, put back after on, off and on again, 0.2 seconds each.
    Color remembered = light ? light->color : Color::Clear();
    if (audioSource) {
        const AudioClipPtr& clip = wonAmount_ <= 0 ? loseSound : winSound;
        if (clip) audioSource->PlayOneShot(clip, SoundVolume());
    }
    if (light) light->color = Green;
    co_await WaitSeconds{0.2};
    if (light) light->color = Color{Green.r, Green.g, Green.b, 0};
    co_await WaitSeconds{0.2};
    if (light) light->color = Green;
    co_await WaitSeconds{0.2};
    if (light) light->color = remembered;
    if (anim) anim->cullingMode = tableCulling_;
    // Runs alongside the rest of this routine. It takes an index, so number 17 is passed as 16 and
    // zero as -1.
    StartRoutine(MoveBets(w - 1));
    if (resultHistory && historyTemplate) {
        GameObject& entry = Instantiate(historyTemplate, resultHistory);
        entry.SetName("Result");
        if (auto* text = entry.GetComponentInChildren<Text>(true)) {
            text->text = std::to_string(w);
            text->color = iconColor;
        }
        entry.transform().SetAsFirstSibling();
        // The newest entry is first, so the children from kHistoryLength on are the oldest.
        for (int k = kHistoryLength; k < resultHistory->childCount(); ++k)
            Destroy(resultHistory->GetChild(k)->gameObject());
    }
    SetCursorCollider(true);
    co_await WaitSeconds{0.5};
    // Half a second is about what the move takes, so its flag is checked as well: the rebet screen
    // must not open before MoveBets has emptied Bets.
    co_await WaitWhile([this] { return movingBets_; });
    if (RebetScreen) RebetScreen->SetActive(true);
    SetInput(true);
    app::AppHooks::SetCanShowLvlUpMessage(true);
    // Cleared last. Chips added while MoveBets still runs would be hidden and lost when it empties
    // Bets.
    rolling_ = false;
}

Routine RouletteController::MoveBets(int r) {
    movingBets_ = true;
    // Must be 0 before the first Move, since the value left from the last spin is 1, the end of
    // the way.
    RouletteBet::LerpMoveController = 0;
    // Chips of the previous spin that were not bet again can no longer come back and are
    // destroyed; those on the table again are kept.
    for (auto& ref : OldBets)
        if (ref && !OnTable(ref.Get())) Destroy(ref->gameObject());
    OldBets.clear();
    WinBets.clear();
    // A copy, because RemoveBet runs handlers inside the loop that could change Bets.
    std::vector<Ref<RouletteBet>> table = Bets;
    for (auto& ref : table) {
        RouletteBet* bet = ref.Get();
        if (!bet) continue;
        OldBets.push_back(ref);
        bool won = bet->Covers(r);
        if (won) WinBets.push_back(ref);
        Transform* tray = won ? WinBetPosition : LoseBetPosition;
        // Read before the move starts, as both the label search and RemoveBet need the spot where
        // the chip was placed.
        Vec3 at = bet->transform().position();
        if (tray) bet->Move(tray->position());
        for (auto it = BetsText.begin(); it != BetsText.end(); ++it) {
            BetTextController* label = it->Get();
            if (!label || Distance2D(label->transform().position(), at) >= kLabelRemoveDistance)
                continue;
            if (tray) label->Move(tray->position());
            DestroyAfter(label->gameObject(), 3);
            // The label leaves BetsText before RemoveBet is raised, so ChangeBetText cannot reduce
            // or destroy it while it moves to the tray. DestroyAfter removes it later.
            BetsText.erase(it);
            break;
        }
        RouletteEvents::RemoveBet(at.xy(), bet->Amount);
    }
    while (RouletteBet::LerpMoveController < 1) {
        co_await NextFrame();
        // Adding twice the frame time takes the chips over in half a second, about 30 frames at 60
        // per second; the cap stops them exactly on the tray.
        RouletteBet::LerpMoveController =
            std::min(1.f, RouletteBet::LerpMoveController + 2 * Time::DeltaTime());
    }
    // One more frame lets the chips reach the end value before they are hidden.
    co_await NextFrame();
    // Hidden, not destroyed: OldBets still refers to these chips and Rebet switches them on again.
    for (auto& ref : Bets)
        if (ref) ref->gameObject().SetActive(false);
    Bets.clear();
    movingBets_ = false;
}
