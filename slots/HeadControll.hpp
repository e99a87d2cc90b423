#pragma once
// HeadControll: the cartoon head of the bonus game. A press on it closes the
// mouth picture and raises BonusGameController::AddClick (a meal flies);
// the release opens it again. Its trigger sees only meals (kHeadLayer
// ignores every layer but kMealLayer): a meal entering it starts the eating
// state of the animator ("Head_waitig" → trigger "Eat"), hides the tap hints
// and turns the head's parent towards the meal. The eyes blink on their own,
// every one or two seconds of real time, while the head is active; the
// eating state's clip calls PlaySound and StopSound on the head's own source.
//
// Scene data: the four pictures, the hints, the animator, the sound source and clip.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/ui/EventSystem.hpp"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
}  // namespace engine

class HeadControll : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::ITriggerHandler2D {
public:
    static constexpr int kMealLayer = 12;
    static constexpr int kHeadLayer = 13;
    static constexpr const char* kWaitingState = "Head_waitig";
    static constexpr const char* kEatTrigger = "Eat";

    engine::GameObject* OpenEyesImage = nullptr;
    engine::GameObject* CloseEyesImage = nullptr;
    engine::GameObject* OpenMouseImage = nullptr;
    engine::GameObject* CloseMouseImage = nullptr;
    engine::GameObject* Tap = nullptr;
    engine::GameObject* Tap2 = nullptr;
    engine::Animator* anim = nullptr;
    engine::AudioSource* audioSource = nullptr;
    engine::AudioClipPtr eatingSound;

    // The head's trigger sees meals only.
    static void SetUpLayers();

    void OpenMouse(bool open);
    void OpenEyes();
    engine::Routine EyesClipping();
    void PlaySound();
    void StopSound();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Awake() override;
    void OnEnable() override;
};
