#pragma once
// AnimationSpawner: the one spawner of counting coin flights for item rewards
// (bingo's), registered as Instance when created. The caller sets From,
// FromLabel and WonAmount, then spawns a flight for an item type: the
// matching ItemParticlesConfig gives the coin template, the sound and the
// counter to count up; the counter starts at the item's balance less the won
// amount (the booking came first) and ends at the balance. An item type with
// no config logs a warning and ends at once.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class AudioSource;
class RectTransform;
class Text;
}  // namespace engine

class ItemType;

namespace Animations {
class AwardAnimation;
}

struct ItemParticlesConfig {
    ItemType* itemType = nullptr;
    engine::Prefab flyingAnimation;
    engine::AudioSource* collectionAudio = nullptr;
    engine::Text* toLabel = nullptr;
};

class AnimationSpawner : public engine::Component {
public:
    static constexpr const char* kNoConfig =
        "Could not find particles config for spe"
        "cified Item Type";

    static inline AnimationSpawner* Instance = nullptr;

    // Scene data.
    std::function<Animations::AwardAnimation&(engine::Transform* parent)> animation;
    engine::RectTransform* to = nullptr;
    engine::RectTransform* bonusLevelMoneyBox = nullptr;
    engine::Text* bonusLevelMoneyBoxLabel = nullptr;
    ItemType* defaultItemType = nullptr;
    engine::AudioSource* bonusTileCollectingSound = nullptr;
    std::vector<ItemParticlesConfig> particlesConfig;

    engine::RectTransform* From = nullptr;
    engine::Text* FromLabel = nullptr;
    int WonAmount = 0;

    void SpawnItemParticles(ItemType* itemType, std::function<void()> onEnd = {});
    void SpawnItemParticlesWithSpecialSoundEffect(ItemType* itemType,
                                                  engine::AudioSource* specialSound,
                                                  std::function<void()> onEnd = {});
    void SpawnItemParticlesForBonusTile(ItemType* itemType, std::function<void()> onEnd = {});

    void Awake() override;
    void OnDestroy() override;

private:
    enum class Sound { Config, Special, BonusTile };
    void Spawn(ItemType* itemType, Sound sound, engine::AudioSource* special,
               std::function<void()> onEnd);

    static inline engine::StaticReset reset_{[] { Instance = nullptr; }};
};
