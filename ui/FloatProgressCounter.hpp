#pragma once
// FloatProgressCounter: sums progress and hands the running total to its
// consumers (anything implementing IProgressConsumer).
//
// Accumulate(p) adds p and passes the new total to every consumer.
// TryAccumulateProgressFrom(object) adds the progress of the object's
// ProgressComponent when it has one (a missing or destroyed object adds
// nothing) and passes the total on in any case. AddConsumer registers a
// consumer and passes it the current total at once. A consumer that is an
// engine object (a component) drops out when it is destroyed; any other
// consumer is removed with RemoveConsumer by its owner.
//
// ProgressComponent carries a progress value on an object. ProgressLabel
// registers itself with `floatProgressCounter` when it starts and shows
// labelPrefix + total + labelPostfix in `label` (the total in its shortest
// exact form: "2", "2.5").
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Project::Utilities::Progress {

class IProgressConsumer {
public:
    virtual ~IProgressConsumer() = default;
    virtual void Consume(float total) = 0;
};

class ProgressComponent : public engine::Component {
public:
    float progress = 0;
};

class FloatProgressCounter : public engine::Component {
public:
    float accumulatedScore = 0;

    void Accumulate(float progress);
    void TryAccumulateProgressFrom(engine::GameObject* object);
    void AddConsumer(IProgressConsumer& consumer);
    void RemoveConsumer(IProgressConsumer& consumer);
    int ConsumerCount();

private:
    struct Entry {
        IProgressConsumer* consumer;
        engine::Ref<engine::Object> life;  // set when the consumer is an engine object
        bool isObject;
    };
    void Prune();
    void PassOn();

    std::vector<Entry> consumers_;
};

class ProgressLabel : public engine::Component, public IProgressConsumer {
public:
    engine::Text* label = nullptr;
    std::string labelPrefix;
    std::string labelPostfix;
    FloatProgressCounter* floatProgressCounter = nullptr;

    void Consume(float total) override;
    void Start() override;
};

// The shortest text that reads back as the same float ("2", "2.5", "0.1").
std::string FloatText(float value);

}  // namespace Project::Utilities::Progress
