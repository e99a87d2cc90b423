#pragma once
// MessagesHolder: the level-up watcher of the main screen. Every frame, when
// a level-up waits (ShowLvlMessage) and the screen allows the banner
// (CanShowLvlUpMessage: games clear it while a round or spin runs, GymApi
// sets it when it starts), it stores the new level under "UserLevel", shows
// the level-up banner with it, and, for a level that came with a server
// notice, pays the level's coins (level × 300) through AddLevelUpMoney.
//
// Besides the notices (SocketTesting), it checks the user record itself when
// it starts and whenever the record's change counter moves: a stored level
// that is set and below the record's level is a level-up too. The server has
// already paid for that one, so it shows the banner and pays nothing.
#include "engine/core/Component.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class GameObject;
}

class MessagesHolder : public engine::Component {
public:
    static constexpr const char* kUserLevelKey = "UserLevel";
    static constexpr int kCoinsPerLevel = 300;

    static inline bool ShowLvlMessage = false;
    static inline int NewLvl = 0;
    static inline bool CanShowLvlUpMessage = true;
    // Set with NewLvl by a server notice: its level has not been paid yet.
    static inline bool PayNewLvl = false;

    engine::GameObject* _LevelUpObject = nullptr;  // scene data: the banner

    // The level-up a notice announces.
    static void LevelUpFromNotice(int level);
    // The record's level against the stored one.
    static void CheckLevelUp();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Watch();
    void ShowWaitingLevelUp();

    int userInfoStatus_ = -1;

    static inline engine::StaticReset reset_{[] {
        ShowLvlMessage = false;
        NewLvl = 0;
        CanShowLvlUpMessage = true;
        PayNewLvl = false;
    }};
};
