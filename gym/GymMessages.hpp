#pragma once
// GymMessages: the equipment message box of the gym panel. It opens beside
// the tapped equipment button and shows the piece's title, price and
// calories, its time (written by GymApi right after, through its Timer) and
// one button by the kind of box: buy, train, the running training's update,
// or a disabled train button. A piece above the player's level shows
// "Available at level N" and no button. The yes button runs its action and
// then closes the box. The finish buttons stay hidden: no kind shows them.
//
// EquipmentName holds the name of the piece whose box opened last; GymApi
// reads it to decide which time the box shows.
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Gym.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

enum class GymMessageType {
    Buy = 0,
    Train = 1,
    UpdateOrFinish = 2,
    Update = 3,
    NotFinishedTrain = 4,
    NotLvlAvailabled = 5,
};

class GymMessages : public engine::Component {
public:
    static constexpr const char* kAvailableAtLevelText = "Available at level ";
    static constexpr const char* kCaloriesSuffix = " kcal";

    static inline std::string EquipmentName;

    // Scene data.
    engine::GameObject* Message = nullptr;
    engine::Text* NameLabel = nullptr;
    engine::Text* PriceLabel = nullptr;
    engine::Text* TrainingTimeLabel = nullptr;
    engine::Text* BurnCaloriesLabel = nullptr;
    engine::Text* LvlAvailabledLabel = nullptr;
    engine::Button* BuyButton = nullptr;
    engine::Button* TrainButton = nullptr;
    engine::Button* UpdateButton = nullptr;
    engine::Button* FinishOnUpdateButton = nullptr;
    engine::Button* FinishButton = nullptr;
    engine::GameObject* TickTuckFirstPart = nullptr;
    engine::GameObject* TickTuckSecondPart = nullptr;

    // `position`: the button's world x and y, and half its height in z; the box
    // stands on top of it, kept inside its parent.
    void ShowMessage(GymMessageType type, engine::Vec3 position, const Equipment& equipment,
                     std::function<void()> YesAction = {}, std::function<void()> NoAction = {});
    void CloseMessage();
    bool IsOpen() const;

private:
    void Place(engine::Vec3 position);

    engine::Button* yesButton_ = nullptr;
    engine::Button* noButton_ = nullptr;

    static inline engine::StaticReset reset_{[] { EquipmentName.clear(); }};
};
