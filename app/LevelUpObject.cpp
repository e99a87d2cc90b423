/*
 * Plays the level-up sound and refreshes the label on each enable; the level is read from
 * PlayerPrefs at that moment, so a value stored while the banner was hidden is picked up.
 */
#include "app/LevelUpObject.hpp"

#include <string>

#include "app/MusicController.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"

namespace app {

void LevelUpObject::OnEnable() {
    if (!_audio) _audio = GetComponent<engine::AudioSource>();
    // Without a controller or a source the banner stays silent but still shows the level.
    if (auto* music = MusicController::instance; music && _audio)
        music->PlayOn(_audio, music->LvlUp);
    if (level) level->text = std::to_string(engine::PlayerPrefs::GetInt(kUserLevelKey));
}

void LevelUpObject::HideObject() {
    gameObject().SetActive(false);
}

}  // namespace app
