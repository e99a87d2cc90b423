#pragma once
// SessionData: the slot machine's counters kept across visits until log-out:
// the last and the biggest spin win and the bonus bar's last value. One lives
// in the persistent scene (the slot screen makes it the first time it opens);
// it registers itself as `instance` while enabled and answers the app's
// ClearSessionData hook, which the log-out calls.
#include "engine/core/Component.hpp"
#include "engine/core/Statics.hpp"

class SessionData : public engine::Component {
public:
    static inline SessionData* instance = nullptr;

    int LastWin = 0;
    float BonusGame = 0;
    int BigWin = 0;
    // Not written by the slot machine.
    int MoneySpend = 0;
    int MoneyWin = 0;
    int MoneyProfit = 0;

    void ClearData();
    // The one in the persistent scene, made when there is none.
    static SessionData& Ensure();

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};
