#pragma once
// SlotMachineAPI: the slot machine's server client. It starts the screen from
// the user record (InitCasino), fetches the pay table (IE_GetAmounts) and runs
// the spin exchange: the bet is charged on the screen (or a free spin taken),
// the body {"bet": n} is posted to wire::kSlotSpin and polled each frame
// against the session's time-out, and the answer sets free spins, coins and
// the bet label and goes to the hub's RequestIsSuccessAction.
//
// Failures: a time-out, or a failure whose text is no refusal, hands a fresh
// exchange with the kept bet to the message window (ServerNotRespond), never
// charging it again. A 503 refusal (calories at the maximum) shows its message
// and opens the hub after 5 s. Any other refusal shows its message, gives the
// charge back and readies the spin button. A success answer that does not
// read as a spin is not retried (the server has spun): it is logged, the user
// record is read again and the button readied.
//
// It keeps the last bet sent, the last spin answer (which the level bar, the
// win animation and the character read) and the last pay table; it registers
// itself as `instance` while enabled. In offline mode (DontUseServer) spins
// are answered on the device: commons only, no lines.
#include <optional>

#include "app/RetryRoutine.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Slots.hpp"

class SlotMachineAPI : public engine::Component {
public:
    static inline SlotMachineAPI* instance = nullptr;
    static constexpr double kMaxCaloriesSeconds = 5;

    // Scene data: answer spins on the device.
    bool DontUseServer = false;

    SlotMachine::Bet bet;
    std::optional<SlotMachine::GameData> gameData;
    std::optional<SlotMachine::Amounts> amounts;

    engine::Routine InitCasino();
    engine::Routine IE_GetAmounts();
    void SendSpinRequest();
    engine::Routine IE_Spin();
    SlotMachine::Bet SpinDataSetting();
    engine::Routine IE_Spin_Request_to_Server();
    // The exchange again with the kept bet (the app's RestartSlotSpin).
    void RestartSpin();

    static SlotMachine::GameData OfflineAnswer(const SlotMachine::Bet& bet);

    void OnEnable() override;
    void OnDisable() override;

private:
    app::RetryRoutine RetryOfExchange();
    app::RetryRoutine RetryOfAmounts();
    void ReportNotResponding(app::RetryRoutine retry);
    void Apply(const SlotMachine::GameData& answer);
    engine::Routine Refused(app::Error refusal);
    void GiveBackCharge();
    void ReadyAfterFailure();
    void ResyncFromUserRecord();

    bool chargedFreeSpin_ = false;
    engine::RoutineHandle spin_;

    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};
