/*
 * Gives small, independent screen components their behaviour: some act once at start, some on
 * request, and the rotator and the timer every frame by the frame's delta time. Targets held as
 * engine::Ref are checked at the moment of use, so one that has gone by then is skipped.
 */
#include "ui/ScreenHelpers.hpp"

#include <random>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/JavaBridge.hpp"
#include "engine/ui/Text.hpp"
#include "ui/Alive.hpp"
#include "ui/ArraysExtensions.hpp"

namespace Project::Utilities {

void ButtonApearDelayer::Start() {
    Invoke(
        [this] {
            if (IsAlive(button)) button->SetActive(true);
        },
        delay);
}

// Each step needs the object found by the one before, so the first failure is logged and ends the
// chain. False without a log entry means the view itself returned false.
bool MobileVibrator::HapticFeedback() {
    using engine::JavaBridge;
    auto failed = [](const engine::JavaResult& result) {
        engine::Log::Warning("HapticFeedback: " + result.error);
        return false;
    };
    auto activity = JavaBridge::GetStatic(JavaBridge::kPlayerClass, "currentActivity");
    if (!activity) return failed(activity);
    auto window = JavaBridge::Call(activity.value, "getWindow");
    if (!window) return failed(window);
    auto view = JavaBridge::Call(window.value, "getDecorView");
    if (!view) return failed(view);
    auto constant = JavaBridge::GetStatic(HapticConstantsClass, FeedbackConstant);
    if (!constant) return failed(constant);
    auto performed = JavaBridge::Call(view.value, "performHapticFeedback", {constant.value});
    if (!performed) return failed(performed);
    return performed.value.AsBool();
}

void MultitouchEnabler::Start() {
    // The setting is static, so it outlasts this object.
    multiTouchEnabled_ = multitouchEnabled;
    engine::Destroy(gameObject());
}

engine::GameObject* ObjectSpawner::SpawnObject() {
    if (!original) return nullptr;
    return &engine::Instantiate(original, IsAlive(parent) ? parent.Get() : nullptr);
}

void ObjectDestroyer::DestroyObject(engine::GameObject* object) {
    if (object) engine::Destroy(*object);
}

std::string ToUpperText(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void TextChanger::ChangeText(const std::string& text) {
    engine::Text* target = label ? label : GetComponent<engine::Text>();
    if (target) target->text = ToUpperText(text);
}

void SimpleRotator::Update() {
    // At speed 10, a frame of 0.5 seconds turns the object by -5 degrees.
    transform().SetLocalRotation(transform().localRotation() - speed * engine::Time::DeltaTime());
}

// A call during a countdown restarts it; zero or less runs out on the next Update.
void TimerKiller::SetTime(float seconds) {
    remaining_ = seconds;
    counting_ = true;
}

void TimerKiller::Update() {
    if (!counting_) return;
    remaining_ -= engine::Time::DeltaTime();
    if (remaining_ > 0) return;
    // Cleared before the effects stop, so a SetTime call made from a Stop is kept.
    counting_ = false;
    for (auto* effect : gameObject().GetComponents<IParticleEffect>()) effect->Stop();
}

std::string ThesesGenerator::GetRandomThesis() {
    if (theses.empty()) return {};
    engine::RandomGenerator random{std::random_device{}()};
    // Reorders the member list itself, and successive calls may return the same thesis.
    ListExtensions::Shuffle(theses, random);
    return theses.front();
}

void ObjectScaler::SetScale() {
    if (IsAlive(objectToScale)) objectToScale->SetLocalScale({xScale, yScale, zScale});
}

}  // namespace Project::Utilities
