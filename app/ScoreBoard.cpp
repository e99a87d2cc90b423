/*
 * Fetches a list of players for the chosen board and fills the rows and header from it. A tab
 * handler calls SwitchTo, which restyles the buttons at once and starts GetScoreBoard. That
 * routine waits for the post and, given a readable list, replaces info, clears the old rows and
 * calls BuildList. As the answer comes later, the board name travels with the request and is not
 * derived from ActiveTab. Rows are held through Ref, so one that has been destroyed reads as null.
 */
#include "app/ScoreBoard.hpp"

#include <memory>

#include "app/ExceptionsSystem.hpp"
#include "app/JSonWorker.hpp"
#include "app/JsonHelper.hpp"
#include "app/ServerRequest.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"

namespace app {

using engine::Log;

namespace {

constexpr const char* kCaloriesTab = "Calories";
constexpr const char* kBalanceTab = "Balance";
constexpr const char* kBurnedTab = "burnedCalories";

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The first character of a UTF-8 text, whole.
std::string FirstLetter(const std::string& text) {
    if (text.empty()) return {};
    auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte tells the length: 0xC3, which begins "É", shifted right by 5 is 0x6, so two
    // bytes are taken. A byte that fits no pattern counts as one.
    size_t length = lead < 0x80         ? 1
                    : lead >> 5 == 0x6  ? 2
                    : lead >> 4 == 0xE  ? 3
                    : lead >> 3 == 0x1E ? 4
                                        : 1;
    return text.substr(0, std::min(length, text.size()));
}

std::string PlayerId() {
    return engine::PlayerPrefs::GetString(JSonWorker::kPlayerIdKey);
}

}  // namespace

// ------------------------------------------------------------------ ScoreRow

std::string ScoreRow::RowName(const std::string& name, const std::string& familyName) {
    if (familyName.empty() || familyName == name) return name;
    return name + " " + FirstLetter(familyName) + ".";
}

void ScoreRow::InitUserRow(int rank, const std::string& userName, int balance,
                           const std::string& userId, const std::string& familyName) {
    if (RankText) RankText->text = std::to_string(rank);
    if (userBalance) userBalance->text = std::to_string(balance);
    if (UserName) UserName->text = RowName(userName, familyName);
    // The empty check keeps a record without a username from matching when no player id is stored.
    bool own = !userId.empty() && userId == PlayerId();
    SetActive(YellowGlow, own);
    // The player's own row never gets the stripe, so at most one of the two glows is on. Other
    // rows are striped at ranks 1, 3, 5 and so on.
    SetActive(BlackGlow, !own && rank % 2 == 1);
}

// ---------------------------------------------------------------- ScoreBoard

std::string ScoreBoard::HeaderName(const std::string& playerName, const std::string& familyName) {
    if (familyName.empty() || familyName == playerName) return playerName;
    return playerName + ". " + familyName;
}

void ScoreBoard::Show() {
    gameObject().SetActive(true);
}

void ScoreBoard::OnEnable() {
    ActiveTab = kCaloriesTab;
    auto bind = [this](size_t index, void (ScoreBoard::*method)()) {
        if (index >= ControlBtns.size() || !ControlBtns[index]) return;
        // This runs each time the panel is enabled. Without the removal, a second opening would
        // leave the handler bound twice and one click would send two requests.
        ControlBtns[index]->onClick.Remove(this, method);
        ControlBtns[index]->onClick.Add(this, method);
    };
    bind(0, &ScoreBoard::ShowCalories);
    bind(1, &ScoreBoard::ShowBalance);
    bind(2, &ScoreBoard::ShowBurnedCalories);

    StartRoutine(GetScoreBoard("caloriesBalance"));
    if (rect) {
        rect->SetEnabled(false);
        // The delayed call holds a Ref and not the raw pointer, so it does nothing if the scroll
        // view is gone after the second has passed.
        engine::Ref<engine::ScrollRect> view(rect);
        Invoke(
            [view] {
                if (auto* scroll = view.Get()) scroll->SetEnabled(true);
            },
            1.0);
    }
    // ActiveTab was just reset, so SwitchTo would turn off only the calories button. If the panel
    // was closed on the coins tab, that button would otherwise stay in its active look.
    for (auto* button : ControlBtns)
        if (button) SetTab(button->gameObject().name(), false);
    ShowCalories();
}

void ScoreBoard::OnDisable() {
    // Drops the pending call that enables the scroll view, so it cannot fire while the panel is
    // closed. The next opening schedules it again.
    CancelInvoke();
    ClearRows();
}

void ScoreBoard::ShowCalories() {
    SwitchTo(kCaloriesTab, "caloriesBalance");
}

void ScoreBoard::ShowBalance() {
    SwitchTo(kBalanceTab, "balance");
}

void ScoreBoard::ShowBurnedCalories() {
    SwitchTo(kBurnedTab, "burnedCalories");
}

void ScoreBoard::SetTab(const std::string& tab, bool active) {
    for (auto* button : ControlBtns) {
        if (!button || button->gameObject().name() != tab) continue;
        size_t sprite = active ? 0 : 1;
        if (auto* image = button->GetComponent<engine::Image>();
            image && sprite < BtnSprites.size()) {
            image->sprite = BtnSprites[sprite];
            image->SetNativeSize();
        }
        // A holder that is not set leaves the button under its present parent; the picture has
        // changed all the same.
        if (auto* holder = active ? UpHolder : DownHolder) button->transform().SetParent(holder);
        return;
    }
}

void ScoreBoard::SwitchTo(const std::string& tab, const std::string& board) {
    SetTab(ActiveTab, false);
    ActiveTab = tab;
    StartRoutine(GetScoreBoard(board));
    SetTab(ActiveTab, true);
    // Both SetTab calls may have moved buttons between the holders, so the two layouts are rebuilt
    // only after them.
    for (auto* holder : {UpHolder, DownHolder})
        if (holder)
            if (auto* layout = holder->gameObject().GetComponent<engine::LayoutGroup>())
                layout->Rebuild();
    if (rect) rect->SetVerticalNormalizedPosition(1);
}

// The maker keeps its own copy of the board name, so a retry asks for the board that failed even
// if the tab has changed since. If the panel is gone, it returns an empty routine.
RetryRoutine ScoreBoard::RetryOf(std::string board) {
    engine::Ref<ScoreBoard> self(this);
    return {"GetScoreBoard", [self, board]() -> engine::Routine {
                if (auto* scoreBoard = self.Get()) return scoreBoard->GetScoreBoard(board);
                return {};
            }};
}

engine::Routine ScoreBoard::GetScoreBoard(std::string board) {
    std::string body = engine::json::Write(ScoreQuery{board});
    Log::Info(body);
    // Shared ownership lets Run work on the post while this routine keeps it to read the outcome
    // and text afterwards.
    auto post =
        std::make_shared<PolledPost>(ServerRequest::Url(kPath), body,
                                     Headers{{"Authorization", ServerRequest::Authorization()}});
    // A retry runs under the message window and may outlive this panel.
    engine::Ref<ScoreBoard> self(this);
    co_await PolledPost::Run(post);
    // No member may be touched between the wait and this check. The board name and the post belong
    // to the routine itself and stay valid.
    if (!self) co_return;

    std::optional<std::vector<UserScoreInfo>> answer;
    if (post->outcome() == PolledPost::Outcome::Done) {
        std::string wrapped = JsonHelper::Wrap(post->text());
        answer = JsonHelper::FromJson<UserScoreInfo>(wrapped);
        Log::Info("Board " + ForLog(wrapped));
    }
    // Failed posts and unreadable answers both end here, and only the latter gets the warning.
    // info and the rows have not been changed yet, which is why the old list stays on screen.
    if (!answer) {
        if (post->outcome() == PolledPost::Outcome::Done)
            Log::Warning("Scoreboard answer is not a list of players");
        if (ExceptionsSystem::instance)
            ExceptionsSystem::instance->ServerNotRespond(RetryOf(board));
        else
            Log::Error("No_Server_Connection");
        co_return;
    }
    info = std::move(*answer);
    ClearRows();
    BuildList(board);
}

void ScoreBoard::ClearRows() {
    rows_.clear();
    if (!Content) return;
    // Removes whatever lies under Content, not only the objects in rows_. Children already marked
    // as destroyed can still be listed, so they are passed over.
    for (auto& child : Content->gameObject().children())
        if (!child->IsDestroyed()) engine::Destroy(*child);
}

std::vector<ScoreRow*> ScoreBoard::Rows() const {
    std::vector<ScoreRow*> rows;
    for (auto& row : rows_)
        if (auto* r = row.Get()) rows.push_back(r);
    return rows;
}

void ScoreBoard::BuildList(const std::string& board) {
    rows_.clear();
    const std::string playerId = PlayerId();
    const UserScoreInfo* player = nullptr;
    for (auto& record : info)
        if (!playerId.empty() && record.username == playerId) {
            player = &record;
            break;
        }
    Log::Info("info count " + std::to_string(info.size()));
    if (player) {
        Log::Info("user info name " + player->name);
        if (name) name->text = HeaderName(player->name, player->familyName);
        if (caloriesBalance) caloriesBalance->text = std::to_string(player->caloriesBalance);
        if (moneyBalance) moneyBalance->text = std::to_string(player->balance);
    }
    for (size_t i = 0; i < info.size(); ++i) {
        const auto& record = info[i];
        int position = static_cast<int>(i) + 1;
        int value = board == "balance"           ? record.balance
                    : board == "caloriesBalance" ? record.caloriesBalance
                                                 : record.burnedCalories;
        // The limit stops new rows but not the loop, which must go on to reach the player: at
        // index 24 the header shows rank 25 although only ten rows exist.
        if (rows_.size() < kMaxRows && RowObject && Content) {
            auto& object = engine::Instantiate(RowObject, Content);
            if (auto* row = object.GetComponent<ScoreRow>()) {
                row->InitUserRow(position, record.name, value, record.username, record.familyName);
                rows_.emplace_back(row);
            }
        }
        // Comparing addresses picks out exactly the record found above, even if another has the
        // same username. This needs info to stay unchanged throughout the method.
        if (&record == player && rank) rank->text = std::to_string(position);
    }
}

}  // namespace app
