/*
 * Turns a click on a chip button into a cursor that follows the finger, and the cursor into a
 * placed chip. SelectDib builds the cursor and hands it value, picture and holder; trigger
 * contacts then keep its two flags current, and MakeBet reads CanMakeBet to decide whether to drop
 * a chip. The chip finds its own place and bet from there.
 */
#include "roulette/DibController.hpp"

#include "app/ExceptionsSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/ui/Input.hpp"
#include "roulette/RouletteBet.hpp"
#include "roulette/RouletteController.hpp"

using namespace engine;

namespace Roulette {

void DibController::Awake() {
    gameObject().SetLayer(kCursorLayer);
    if (!image) image = GetComponent<Image>();
    if (!collider) collider = GetComponent<BoxCollider2D>();
    if (!GetComponent<Rigidbody2D>())
        gameObject().AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    if (collider) collider->SetTrigger(true);
}

void DibController::Start() {
    StartRoutine(MoveDib());
}

void DibController::OnDestroy() {
    // SelectDib may already have put a new cursor in current when the old one is destroyed, so
    // only its own entry is cleared.
    if (current == this) current = nullptr;
}

void DibController::Init(int value, const Image& picture, Transform* holder) {
    amount = value;
    betsHolder = holder;
    if (image) {
        image->sprite = picture.sprite;
        image->color = picture.color;
        image->SetEnabled(false);
    }
}

Routine DibController::MoveDib() {
    for (;;) {
        // Without a touch the cursor stays at the last point, so a chip made after the finger
        // lifts still lands there.
        if (Input::touchCount() > 0) {
            Vec2 at = Input::GetTouch(0).position;
            transform().SetPosition({at.x, at.y, 0});
        }
        co_await NextFrame();
    }
}

Routine DibController::MakeBet() {
    Ref<DibController> self(this);
    // A chip dropped while a spin waits for its answer would not be in that spin.
    bool spinning = RouletteController::instance && RouletteController::instance->IsRolling();
    if (CanMakeBet && betTemplate && !spinning) {
        GameObject& chip = Instantiate(betTemplate, betsHolder);
        chip.transform().SetPosition(transform().position());
        if (auto* bet = chip.GetComponent<RouletteBet>()) {
            if (image) bet->Init(amount, *image);
            // The search runs on the chip, not on the cursor, so choosing another chip value
            // meanwhile does not cut it off.
            bet->StartRoutine(bet->FindingPosition());
            Ref<RouletteBet> placed(bet);
            // The wait also ends when the chip has destroyed itself for want of a field, because
            // the Ref is then empty.
            co_await WaitWhile([placed] { return placed && placed->IsFinding(); });
        }
    }
    if (self && self->image) self->image->SetEnabled(false);
}

void DibController::OnTriggerEnter2D(Collider2D& other) {
    Touching(other, true);
}

// Leaving one of two neighbouring fields clears CanMakeBet although the cursor still touches the
// other; the next stay report sets it again. The same report restores the flags after a popup
// closes.
void DibController::OnTriggerStay2D(Collider2D& other) {
    Touching(other, true);
}

void DibController::OnTriggerExit2D(Collider2D& other) {
    Touching(other, false);
}

void DibController::Touching(Collider2D& other, bool on) {
    auto* popups = app::ExceptionsSystem::instance;
    if (popups && popups->PopusIsActive()) {
        OnGameField = false;
        CanMakeBet = false;
        return;
    }
    int layer = other.gameObject().layer();
    if (layer == kTableLayer) OnGameField = on;
    if (layer == kBetFieldLayer) CanMakeBet = on;
}

void DibSelecting::Start() {
    if (!button) button = GetComponent<Button>();
    if (!image) image = GetComponent<Image>();
    if (button) button->onClick.Add(this, &DibSelecting::SelectDib);
}

void DibSelecting::Update() {
    if (collider) collider->SetEnabled(active);
}

void DibSelecting::SelectDib() {
    if (Arrow) {
        // Only x follows the button; the arrow keeps its own height and depth.
        Vec3 at = Arrow->position();
        Arrow->SetPosition({transform().position().x, at.y, at.z});
    }
    if (DibController::current) Destroy(DibController::current->gameObject());
    DibController::current = nullptr;
    if (!dibTemplate) return;
    GameObject& made = Instantiate(dibTemplate, &transform());
    auto* cursor = made.GetComponent<DibController>();
    if (!cursor) return;
    if (image) {
        cursor->Init(amount, *image, BetsHolder);
    } else {
        cursor->amount = amount;
        cursor->betsHolder = BetsHolder;
    }
    DibController::current = cursor;
}

}  // namespace Roulette
