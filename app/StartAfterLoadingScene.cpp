/*
 * Both entry points start the same pass over the list, which waits one frame after each slot, an
 * empty one included.
 */
#include "app/StartAfterLoadingScene.hpp"

namespace app {

void StartAfterLoadingScene::OnEnable() {
    instance = this;
    StartRoutine(EnableComponents());
}

void StartAfterLoadingScene::OnDisable() {
    // An instance enabled later may have registered already; its entry stays.
    if (instance == this) instance = nullptr;
}

void StartAfterLoadingScene::LoadLevelComplete() {
    StartRoutine(EnableComponents());
}

engine::Routine StartAfterLoadingScene::EnableComponents() {
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i]) components[i]->SetEnabled(true);
        co_await engine::NextFrame{};
    }
}

}  // namespace app
