#pragma once
// The gym's part of the scene "MainScreen": the gym panel fills the hub's
// MainCanvas/GymView (shown by the hub's "Go" and hidden by its "Back"), and
// the always-active MainCanvas/Gym object carries the gym's client (GymApi),
// the button row's controller, the level-up watcher and the notice handler,
// so the hooks and the training clock run while the panel is closed.
//
// Inside GymView: Gyms/Idle and Gyms/Gym0..Gym5 (the idle gym and one per
// catalogue entry), each with its hunger bubble HungryPop; TimerPanel/Timer;
// KcalMeter (maximum 2000); GymButtons/Gym0..Gym5 with their Lock; and the
// box GymMessage (NameLabel, PriceLabel, TimeLabel, BurnCaloriesLabel,
// LvlAvailabledLabel, BuyButton, TrainButton, UpdateButton, and the hidden
// FinishOnUpdateButton and FinishButton). Scripts reach them by path, e.g.
// "MainScreen/MainCanvas/GymView/GymButtons/Gym0".
namespace engine {
class Scene;
}

inline constexpr int kGymButtons = 6;
inline constexpr int kGymMeterMaximum = 2000;

void BuildGymPanel(engine::Scene& scene);
void RegisterGymScenes();
