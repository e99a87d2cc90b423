/*
 * Ties the chip cursor and the button-press sound to the screen's buttons. Opening either panel
 * runs CursorOff and closing one runs CursorOn, and these listeners are held from OnEnable to
 * OnDisable. The sound has a longer life: Start adds it to the buttons it finds and remembers
 * them, and OnDestroy takes it off the same ones.
 */
#include "roulette/RoulettePaytableController.hpp"

#include "app/MusicController.hpp"
#include "engine/core/GameObject.hpp"
#include "roulette/DibController.hpp"

using namespace engine;

void RoulettePaytableController::OnEnable() {
    for (Button* b : {ShowButton, ShowOptionsButton})
        if (b) b->onClick.Add(this, &RoulettePaytableController::CursorOff);
    for (Button* b : {HideButton, HideOptionsButton})
        if (b) b->onClick.Add(this, &RoulettePaytableController::CursorOn);
}

void RoulettePaytableController::OnDisable() {
    for (Button* b : {ShowButton, ShowOptionsButton})
        if (b) b->onClick.Remove(this, &RoulettePaytableController::CursorOff);
    for (Button* b : {HideButton, HideOptionsButton})
        if (b) b->onClick.Remove(this, &RoulettePaytableController::CursorOn);
}

void RoulettePaytableController::Start() {
    // Passing true takes in inactive objects too, so the Close buttons of panels that start hidden
    // also get the sound.
    for (Button* b : FindObjectsOfType<Button>(true)) {
        b->onClick.Add(this, &RoulettePaytableController::PlayPress);
        soundButtons_.emplace_back(b);
    }
}

// Buttons of the persistent root outlive this screen.
void RoulettePaytableController::OnDestroy() {
    // A button destroyed before this object leaves an empty reference, which is skipped.
    for (auto& ref : soundButtons_)
        if (ref) ref->onClick.Remove(this, &RoulettePaytableController::PlayPress);
    soundButtons_.clear();
}

void RoulettePaytableController::CursorOff() {
    auto* cursor = Roulette::DibController::current;
    if (!cursor) return;
    if (cursor->collider) cursor->collider->SetEnabled(false);
    if (cursor->image) cursor->image->SetEnabled(false);
}

void RoulettePaytableController::CursorOn() {
    auto* cursor = Roulette::DibController::current;
    // Only the collider comes back on here; the picture is not touched.
    if (cursor && cursor->collider) cursor->collider->SetEnabled(true);
}

void RoulettePaytableController::PlayPress() {
    auto* music = app::MusicController::instance;
    if (!audioSource || !music || !music->btnPress) return;
    audioSource->PlayOneShot(music->btnPress, music->SoundVolume());
}
