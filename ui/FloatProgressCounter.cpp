/*
 * Keeps a running float total and pushes it to registered consumers. Both adding methods end in
 * PassOn, which first prunes dead entries and then calls the rest, while AddConsumer brings a
 * newcomer up to date alone. ProgressLabel is one such consumer and turns the total into text with
 * FloatText.
 */
#include "ui/FloatProgressCounter.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "ui/Alive.hpp"

namespace Project::Utilities::Progress {

std::string FloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) return "0";
    return std::string(buffer, end);
}

void FloatProgressCounter::Prune() {
    // Only engine objects can be tested for life. Other consumers stay until RemoveConsumer, so
    // their owner must call it before they are destroyed.
    std::erase_if(consumers_, [](const Entry& e) { return e.isObject && !IsAlive(e.life); });
}

void FloatProgressCounter::PassOn() {
    Prune();
    // A consumer may add or remove consumers while it runs: walk a copy.
    const auto entries = consumers_;
    // Life is tested again here although Prune has just run, because an earlier consumer in this
    // pass may have destroyed a later one.
    for (const auto& entry : entries)
        if (!entry.isObject || IsAlive(entry.life)) entry.consumer->Consume(accumulatedScore);
}

void FloatProgressCounter::Accumulate(float progress) {
    accumulatedScore += progress;
    PassOn();
}

void FloatProgressCounter::TryAccumulateProgressFrom(engine::GameObject* object) {
    if (IsAlive(object))
        if (auto* component = object->GetComponent<ProgressComponent>())
            accumulatedScore += component->progress;
    PassOn();
}

void FloatProgressCounter::AddConsumer(IProgressConsumer& consumer) {
    // The cast finds out at run time whether the consumer is also an engine object. It gives null
    // for a plain one, and isObject records that, so an empty Ref is not mistaken for a destroyed
    // object.
    auto* object = dynamic_cast<engine::Object*>(&consumer);
    consumers_.push_back({&consumer, engine::Ref<engine::Object>(object), object != nullptr});
    consumer.Consume(accumulatedScore);
}

void FloatProgressCounter::RemoveConsumer(IProgressConsumer& consumer) {
    // Adding the same consumer twice makes two entries and two calls per pass; this removes both.
    std::erase_if(consumers_, [&](const Entry& e) { return e.consumer == &consumer; });
}

int FloatProgressCounter::ConsumerCount() {
    Prune();
    return static_cast<int>(consumers_.size());
}

void ProgressLabel::Consume(float total) {
    if (label) label->text = labelPrefix + FloatText(total) + labelPostfix;
}

void ProgressLabel::Start() {
    if (floatProgressCounter && !floatProgressCounter->IsDestroyed())
        floatProgressCounter->AddConsumer(*this);
}

}  // namespace Project::Utilities::Progress
