/*
 * Turns pointer presses, trigger contacts and a blinking routine into picture swaps, animator
 * triggers and sound. The mouth pictures follow the pointer and the eyes follow the routine, while
 * a contact starts eating only from the waiting state. Scene references are checked before use, so
 * a head with pictures or sound left unset still runs.
 */
#include "slots/HeadControll.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "slots/BonusGameController.hpp"

using engine::Log;

void HeadControll::SetUpLayers() {
    // The flag means "ignore", so it is false for layer 12 alone, and the head layer also ignores
    // itself.
    for (int layer = 0; layer < engine::Physics2D::kLayerCount; ++layer)
        engine::Physics2D::IgnoreLayerCollision(kHeadLayer, layer, layer != kMealLayer);
}

void HeadControll::Awake() {
    RegisterMessage("PlaySound", [this] { PlaySound(); });
    RegisterMessage("StopSound", [this] { StopSound(); });
}

void HeadControll::OnEnable() {
    StartRoutine(EyesClipping());
}

void HeadControll::OpenMouse(bool open) {
    if (OpenMouseImage) OpenMouseImage->SetActive(open);
    if (CloseMouseImage) CloseMouseImage->SetActive(!open);
}

// Each picture flips from its own state, so exactly one must be active at the start; two equal
// states would show or hide both together.
void HeadControll::OpenEyes() {
    if (OpenEyesImage) OpenEyesImage->SetActive(!OpenEyesImage->activeSelf());
    if (CloseEyesImage) CloseEyesImage->SetActive(!CloseEyesImage->activeSelf());
}

engine::Routine HeadControll::EyesClipping() {
    while (true) {
        OpenEyes();
        co_await engine::WaitRealtime{static_cast<double>(engine::Random::Range(1, 3))};
    }
}

void HeadControll::PlaySound() {
    if (!audioSource) return;
    if (eatingSound) audioSource->SetClip(eatingSound);
    audioSource->Play();
}

void HeadControll::StopSound() {
    if (audioSource) audioSource->Stop();
}

void HeadControll::OnPointerDown(engine::PointerEventData&) {
    OpenMouse(false);
    BonusGameController::AddClick();
}

void HeadControll::OnPointerUp(engine::PointerEventData&) {
    OpenMouse(true);
}

void HeadControll::OnTriggerEnter2D(engine::Collider2D& other) {
    Log::Info("Enter");
    if (anim && anim->GetCurrentStateInfo().IsName(kWaitingState)) {
        anim->SetTrigger(kEatTrigger);
        if (Tap) Tap->SetActive(false);
        if (Tap2) Tap2->SetActive(false);
    } else {
        Log::Info("I am Eating");
    }
    // The turn happens even when no eating was triggered. With the head at x 0, a meal at 2 gives
    // scale 1, and one at -2 or exactly 0 gives -1.
    if (auto* parent = transform().parent()) {
        bool toTheRight = other.transform().position().x > transform().position().x;
        parent->SetLocalScale({toTheRight ? 1.f : -1.f, 1, 1});
    }
}
