/*
 * Three public calls lead into one Spawn and differ just in the sound they choose. Spawn finds the
 * config, makes a flight object, sets the counter to its starting value and passes the rest to the
 * flight, together with an end action that also removes the object. From, FromLabel and WonAmount
 * are shared by all calls and read during the spawn, so they must be set before each one.
 */
#include "rewards/AnimationSpawner.hpp"

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "rewards/AwardAnimation.hpp"
#include "rewards/ItemType.hpp"

void AnimationSpawner::Awake() {
    Instance = this;
}

void AnimationSpawner::OnDestroy() {
    // Another spawner may have registered itself since, and its registration must survive this
    // one's end.
    if (Instance == this) Instance = nullptr;
}

void AnimationSpawner::SpawnItemParticles(ItemType* itemType, std::function<void()> onEnd) {
    Spawn(itemType, Sound::Config, nullptr, std::move(onEnd));
}

void AnimationSpawner::SpawnItemParticlesWithSpecialSoundEffect(ItemType* itemType,
                                                                engine::AudioSource* specialSound,
                                                                std::function<void()> onEnd) {
    Spawn(itemType, Sound::Special, specialSound, std::move(onEnd));
}

void AnimationSpawner::SpawnItemParticlesForBonusTile(ItemType* itemType,
                                                      std::function<void()> onEnd) {
    Spawn(itemType, Sound::BonusTile, nullptr, std::move(onEnd));
}

void AnimationSpawner::Spawn(ItemType* itemType, Sound sound, engine::AudioSource* special,
                             std::function<void()> onEnd) {
    const ItemParticlesConfig* config = nullptr;
    if (itemType) {
        for (const auto& entry : particlesConfig)
            if (entry.itemType == itemType) {
                // The first matching entry wins when an item type is listed twice.
                config = &entry;
                break;
            }
    }
    // The flight is made before the config is known to exist, so the early exit below must run the
    // end action too, or the object would stay behind.
    Animations::AwardAnimation* flight = animation ? &animation(&transform()) : nullptr;
    engine::Ref<engine::GameObject> made(flight ? &flight->gameObject() : nullptr);
    // The caller's action runs before the object is destroyed. The reference covers both a flight
    // that was never made and one that is already gone.
    auto end = [onEnd = std::move(onEnd), made] {
        if (onEnd) onEnd();
        if (auto* object = made.Get()) engine::Destroy(object);
    };
    if (!config || !flight) {
        engine::Log::Warning(kNoConfig);
        end();
        return;
    }
    engine::AudioSource* source = sound == Sound::Config    ? config->collectionAudio
                                  : sound == Sound::Special ? special
                                                            : bonusTileCollectingSound;
    if (source) source->Play();
    int resultBalance = itemType->GetCurrentBalance();
    // With a booked balance of 1500 and a WonAmount of 500, the label starts at 1000.
    if (config->toLabel) config->toLabel->text = std::to_string(resultBalance - WonAmount);
    flight->coin = config->flyingAnimation;
    flight->RunAnimation(true, false, From, FromLabel, to, config->toLabel, end, WonAmount,
                         resultBalance);
}
