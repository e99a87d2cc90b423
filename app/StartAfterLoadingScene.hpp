#pragma once
// StartAfterLoadingScene: one per game scene. It holds screen components of
// its scene that start disabled and enables them one per frame, in list
// order, when it is enabled and again when the scene loader reports the load
// complete, so the scene's own logic starts only once the loader has finished.
// Registered as `instance` while enabled.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Statics.hpp"

namespace app {

class StartAfterLoadingScene : public engine::Component {
public:
    static inline StartAfterLoadingScene* instance = nullptr;

    std::vector<engine::Component*> components;  // scene data

    void LoadLevelComplete();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine EnableComponents();

    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};

}  // namespace app
