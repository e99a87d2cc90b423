#pragma once
// ScenesController: the scene loader. Every scene change goes through
// LoadScene: it refuses a second request while one runs, locks input, asks the
// gym whether a training forbids leaving, refreshes the user record, opens the
// new scene additively under the loading overlay, closes the others and
// reports the opened game to the play statistics. A pause of 30 minutes or
// more restarts the app at the splash screen (LoadStartScreenImmediately),
// which destroys this persistent root; the splash scene then brings a new one.
//
// One lives in the persistent root with the input dispatcher and the overlay
// (scene data); it registers itself as `instance` while enabled.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class EventSystem;
class GameObject;
class Scene;
}  // namespace engine

namespace app {

class Loading;

class ScenesController : public engine::Component {
public:
    static inline ScenesController* instance = nullptr;

    static constexpr double kRestartPauseMinutes = 30.0;

    // Scene data.
    engine::EventSystem* eventSystem = nullptr;
    engine::GameObject* Loading = nullptr;
    // Looked up on the overlay when enabled.
    ::app::Loading* loading = nullptr;

    int current = 0;  // handle of the scene that was active when the current load started
    bool isLoadingScene = false;
    // Cleared when a load starts; the slot machine sets it once its reels are ready.
    bool SceneIsLoading = false;
    float TimeInPause = 0;

    void LoadScene(std::string name);
    engine::Routine LoadStartScreenImmediately(std::string name);
    engine::Routine IE_LoadScene(std::string name);

    // True from the start of a long-pause restart until this root is destroyed:
    // the splash scene then brings a root of its own.
    bool IsRestarting() const { return restarting_; }
    bool IsLoadRoutineRunning() const { return loadRoutine_.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSceneUnloaded(engine::Scene& scene);
    void SetInput(bool enabled);

    engine::RoutineHandle loadRoutine_;
    engine::RoutineHandle restartRoutine_;
    double pauseStart_ = 0;
    bool paused_ = false;
    bool restarting_ = false;

    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};

// "1:02:05": hours unpadded, minutes and seconds two digits.
std::string FormatPause(int totalSeconds);

}  // namespace app
