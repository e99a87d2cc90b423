#pragma once
// ScoreBoard and ScoreRow: the scoreboard panel, which ranks players on one of
// three boards (calorie balance, coin balance, calories burned).
//
// Showing the panel binds the three tab buttons, asks for the calories board
// and enables the scroll view a second later. Each tab switch moves the old
// tab button under DownHolder with the inactive picture, the new one under
// UpHolder with the active picture, and asks for its board. The request is a
// polled post of ScoreQuery to wire::kUsersScore; its answer, a bare array in rank
// order (the server ranks, the client never sorts), replaces the rows: at most
// ten, ranks 1 to 10. The player (the record whose username is the stored
// "Player_id") gets the highlighted row and the header (rank at any position,
// name, calories, coins). Each answer rebuilds the list for its own board. A
// time-out, an error or an unreadable answer shows the retry message and
// keeps the old rows. Closing the panel removes the rows.
#include <string>
#include <vector>

#include "app/Records.hpp"
#include "app/RetryRoutine.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "wire/Routes.hpp"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace app {

class ScoreRow : public engine::Component {
public:
    engine::Text* RankText = nullptr;          // scene data
    engine::Text* UserName = nullptr;          // scene data
    engine::Text* userBalance = nullptr;       // scene data
    engine::GameObject* YellowGlow = nullptr;  // scene data: the player's own row
    engine::GameObject* BlackGlow = nullptr;   // scene data: stripe of odd rows

    void InitUserRow(int rank, const std::string& userName, int userBalance,
                     const std::string& userId, const std::string& familyName);

    // "Ann L." for Ann Lee; the name alone without a family name or when both are equal.
    static std::string RowName(const std::string& name, const std::string& familyName);
};

class ScoreBoard : public engine::Component {
public:
    using UserScoreInfo = ::app::UserScoreInfo;

    static constexpr const char* kPath = wire::kUsersScore;
    static constexpr size_t kMaxRows = 10;

    std::vector<UserScoreInfo> info;
    std::string ActiveTab = " ";
    std::vector<engine::Button*> ControlBtns;  // scene data: calories, coins, burned calories
    std::vector<std::string> BtnSprites;       // scene data: active, inactive
    engine::Transform* UpHolder = nullptr;     // scene data
    engine::Transform* DownHolder = nullptr;   // scene data
    engine::Transform* Content = nullptr;      // scene data: the rows' parent
    engine::Prefab RowObject;                  // scene data: builds a row with a ScoreRow
    engine::ScrollRect* rect = nullptr;        // scene data
    engine::Text* name = nullptr;              // scene data: header
    engine::Text* rank = nullptr;
    engine::Text* caloriesBalance = nullptr;
    engine::Text* moneyBalance = nullptr;

    void Show();
    void ShowCalories();
    void ShowBalance();
    void ShowBurnedCalories();
    engine::Routine GetScoreBoard(std::string board);

    // The rows now shown, in rank order.
    std::vector<ScoreRow*> Rows() const;

    // "Ann. Lee" for Ann Lee; the name alone without a family name or when both are equal.
    static std::string HeaderName(const std::string& name, const std::string& familyName);

    void OnEnable() override;
    void OnDisable() override;

private:
    void SwitchTo(const std::string& tab, const std::string& board);
    void SetTab(const std::string& tab, bool active);
    void ClearRows();
    void BuildList(const std::string& board);
    RetryRoutine RetryOf(std::string board);

    std::vector<engine::Ref<ScoreRow>> rows_;
};

}  // namespace app
