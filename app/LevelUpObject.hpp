#pragma once
// LevelUpObject: the level-up banner. The level-up watcher shows it; each time
// it is shown it plays LvlUp at the sound volume on its own source and shows
// the stored "UserLevel". HideObject (bound to its button) hides it again.
#include "engine/core/Component.hpp"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace app {

class LevelUpObject : public engine::Component {
public:
    static constexpr const char* kUserLevelKey = "UserLevel";

    engine::Text* level = nullptr;          // scene data
    engine::AudioSource* _audio = nullptr;  // scene data; the object's own source when null

    void HideObject();

    void OnEnable() override;
};

}  // namespace app
