#pragma once
// RoulettePaytableController: the pay-table and options panels' buttons.
// While either panel is open the chip cursor can place nothing (its collider
// and picture are off). At start every button of the loaded scenes gets the
// button-press sound, taken off again when the panel goes.
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/Button.hpp"

class RoulettePaytableController : public engine::Component {
public:
    engine::Button* ShowButton = nullptr;
    engine::Button* HideButton = nullptr;
    engine::Button* ShowOptionsButton = nullptr;
    engine::Button* HideOptionsButton = nullptr;
    engine::AudioSource* audioSource = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CursorOff();
    void CursorOn();
    void PlayPress();

    std::vector<engine::Ref<engine::Button>> soundButtons_;
};
