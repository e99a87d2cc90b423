#pragma once
// RouletteFixture: the app's persistent root (popups, music, scene loader)
// and the roulette screen opened on the test loop. Chips are chosen by
// clicking their buttons; a chip is dropped where the cursor stands, the way
// lifting the finger drops it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/AppFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Text.hpp"
#include "roulette/DibController.hpp"
#include "roulette/RouletteBet.hpp"
#include "roulette/RouletteController.hpp"
#include "roulette/RouletteEvents.hpp"
#include "roulette/RoulettePlayer.hpp"
#include "roulette/RouletteScene.hpp"

namespace roulettetest {

class RouletteFixture : public apptest::AppFixture {
protected:
    static constexpr const char* kCanvas = "RouletteScreen/RouletteCanvas/";

    void OpenTable(bool offline = true, const std::string& url = "http://127.0.0.1:9") {
        Start(url, false);
        Roulette::RegisterRouletteScene(offline);
        engine::SceneManager::LoadSceneAsync("RouletteScreen");
        Step(3);
        table = engine::FindObjectOfType<RouletteController>();
        player = engine::FindObjectOfType<Roulette::RoulettePlayer>();
        ASSERT_NE(table, nullptr);
        ASSERT_NE(player, nullptr);
    }

    static engine::GameObject& UI(const std::string& path) { return Find(kCanvas + path); }
    static engine::Vec3 At(const std::string& path) { return UI(path).transform().position(); }
    static engine::Vec3 Mid(engine::Vec3 a, engine::Vec3 b) {
        return {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
    }
    static std::string Label(const std::string& counter) {
        return UI(counter + "Counter/" + counter).GetComponent<engine::Text>()->text;
    }

    void ChooseChip(int amount) { Click(UI("Chips/Chip" + std::to_string(amount))); }

    static Roulette::DibController& Cursor() { return *Roulette::DibController::current; }

    // The finger on the table at a world point (the overlay canvas's world is
    // the screen), held for a few frames: less than the hold that zooms.
    void Touch(engine::Vec3 world, int frames = 4) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::SetPointer(world.xy(), true);
            Step();
        }
    }
    // Lifts the finger there: the chip drops and is placed or refused.
    void Lift(engine::Vec3 world) {
        engine::Input::SetPointer(world.xy(), false);
        Step(8);
    }
    void Place(int amount, engine::Vec3 world) {
        if (!Roulette::DibController::current || Cursor().amount != amount) ChooseChip(amount);
        Touch(world);
        Lift(world);
    }

    // Without a finger: the cursor stands at a point, the physics reports what it touches.
    void MoveCursor(engine::Vec3 world) {
        Cursor().transform().SetPosition(world);
        Step(3);
    }
    // Drops the chip where the cursor stands, at once.
    void Drop() {
        auto& cursor = Cursor();
        auto handle = cursor.StartRoutine(cursor.MakeBet());
        RunUntil([&] { return !handle.IsRunning(); }, 60);
        Step();
    }

    RouletteBet* LastChip() const {
        return table->Bets.empty() ? nullptr : table->Bets.back().Get();
    }

    RouletteController* table = nullptr;
    Roulette::RoulettePlayer* player = nullptr;
};

}  // namespace roulettetest
