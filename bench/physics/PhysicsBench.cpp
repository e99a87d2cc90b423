// Per-frame cost of the 2D physics: an empty frame, and frames with 200
// bodies: bouncing around a closed box without gravity (all awake, crossing
// a trigger that reports enters and exits to a handler), and piled up at
// rest on a floor (mostly asleep). Each frame advances the clock by one
// fixed step, so every frame runs exactly one physics step; the time per
// iteration is the time per frame, to be read next to EmptyFrame.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace {

using namespace engine;

constexpr int kBodies = 200;

struct Counter : Component, ITriggerHandler2D {
    int contacts = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++contacts; }
    void OnTriggerExit2D(Collider2D&) override { ++contacts; }
};

void Wall(Vec2 at, Vec2 size, PhysicsMaterial2D material) {
    auto& o = GameObject::Create("Wall");
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetMaterial(material);
}

void Balls(PhysicsMaterial2D material, bool moving) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-9, 9), speed(-5, 5);
    for (int i = 0; i < kBodies; ++i) {
        auto& o = GameObject::Create("Ball");
        o.transform().SetPosition({place(random), moving ? place(random) + 10 : 2 + i * 0.3f});
        auto& body = o.AddComponent<Rigidbody2D>();
        auto& circle = o.AddComponent<CircleCollider2D>();
        circle.SetRadius(0.25f);
        circle.SetMaterial(material);
        if (moving) body.SetVelocity({speed(random), speed(random)});
    }
}

void RunFrames(benchmark::State& state, double warmUpSeconds = 0) {
    ManualClock clock;
    Time::SetClock(&clock);
    for (double t = 0; t < warmUpSeconds; t += Time::FixedDeltaTime()) {
        clock.Advance(Time::FixedDeltaTime());
        Runtime::Frame();
    }
    for (auto _ : state) {
        clock.Advance(Time::FixedDeltaTime());
        Runtime::Frame();
    }
    state.counters["bodies"] = Physics2D::BodyCount();
}

void EmptyFrame(benchmark::State& state) {
    RunFrames(state);
    Runtime::Reset();
}

void BouncingBodiesFrame(benchmark::State& state) {
    Physics2D::SetGravity({0, 0});
    PhysicsMaterial2D elastic{0, 1};
    Wall({0, 0}, {20, 1}, elastic);
    Wall({0, 20}, {20, 1}, elastic);
    Wall({-10, 10}, {1, 20}, elastic);
    Wall({10, 10}, {1, 20}, elastic);
    auto& sensor = GameObject::Create("Sensor");
    sensor.transform().SetPosition({0, 10});
    auto& field = sensor.AddComponent<BoxCollider2D>();
    field.SetSize({6, 18});
    field.SetTrigger(true);
    auto& counter = sensor.AddComponent<Counter>();
    Balls(elastic, true);
    RunFrames(state);
    state.counters["trigger calls"] = counter.contacts;
    Runtime::Reset();
}

void RestingBodiesFrame(benchmark::State& state) {
    PhysicsMaterial2D plain{};
    Wall({0, 0}, {20, 1}, plain);
    Wall({-10, 10}, {1, 20}, plain);
    Wall({10, 10}, {1, 20}, plain);
    Balls(plain, false);
    RunFrames(state, 20);
    Runtime::Reset();
}

}  // namespace

BENCHMARK(EmptyFrame);
BENCHMARK(BouncingBodiesFrame);
BENCHMARK(RestingBodiesFrame);
BENCHMARK_MAIN();
