#pragma once
// TrainingController: the older, simpler client of the training routes. It
// works on the first catalogue entry only and keeps no training state: it
// reads the catalogue at start (as a bare array), and StartTrain and
// FinishTrain, for controls, send their request and only log the answer.
// No scene holds one; GymApi is the gym's client.
//
// The reference server answers the catalogue as an object, not a bare array,
// so this client reads no entries from it (and logs that it has none).
#include <optional>

#include "engine/core/Component.hpp"
#include "wire/Gym.hpp"

class TrainingController : public engine::Component {
public:
    static constexpr const char* kServerNotResponseText = "Server not Response";
    static constexpr const char* kCatalogueRefusedText = "The gym is closed right now.";
    static constexpr double kAfterRequestSeconds = 1;

    int requestTimeOut = 10;  // scene data
    std::optional<Training::RootObject> r;

    void StartTrain();
    void FinishTrain();
    void ConnectToTrainingSocket() {}

    engine::Routine IE_GetEquipments();
    engine::Routine IE_StartTrain();
    engine::Routine IE_FinishTrain();

    void Start() override;
};
