/*
 * Feeds the gym messages written by one side of the wire straight into the reader of the other, in
 * process, and compares the fields that come out. Requests go from the client's writer to the
 * server's reader, and state and refusals the other way. The last test checks the client's
 * remaining-time arithmetic at the limits of int. Everything compiles only when WIRE_HAS_GYM is
 * defined.
 */
#ifdef WIRE_HAS_GYM
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "engine/core/Json.hpp"
#include "gym/GymRecords.hpp"
#include "server/Gym.hpp"
#include "server/Records.hpp"

namespace {

TEST(GymWire, TheServerReadsTheEquipmentTheClientNames) {
    auto read = server::ReadEquipmentName(Gym::WriteEquipmentName({"bike"}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->equipment, "bike");
}

TEST(GymWire, TheClientReadsTheCatalogueAndTheGymState) {
    server::Gym gym;
    auto catalogue = Gym::ReadEquipmets(engine::json::Write(Equipmets{gym.Catalogue()}));
    ASSERT_TRUE(catalogue);
    // A size mismatch ends the test here, before index 1 is read; the catalogue itself must hold
    // at least two entries.
    ASSERT_EQ(catalogue->equipments.size(), gym.Catalogue().size());
    EXPECT_EQ(catalogue->equipments[1].name, gym.Catalogue()[1].name);
    EXPECT_EQ(catalogue->equipments[1].trainingTime, gym.Catalogue()[1].trainingTime);

    app::UserInfo user;
    user.name = "Ann";
    // An idle user and one in training: an empty training name must reach the client as no current
    // equipment.
    for (const auto& state : {server::GymState{{"treadmill"}, "", 0},
                              server::GymState{{"treadmill"}, "treadmill", 5}}) {
        auto read = Gym::ReadUserInfoAndEquipments(server::WriteGymState(gym.StateOf(state, user)));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->user.name, "Ann");
        EXPECT_EQ(read->training, !state.training.empty());
        EXPECT_EQ(read->currentEquipment.has_value(), !state.training.empty());
        ASSERT_EQ(read->equipments.size(), 1u);
        EXPECT_EQ(read->equipments[0].name, "treadmill");
    }
}

TEST(GymWire, TheClientReadsTheFinishTheTimeAndARefusal) {
    auto finish = Gym::ReadFinishTrainMessage(engine::json::Write(FinishTrainMessage{"done", 200}));
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->burnedCalories, 200);
    EXPECT_EQ(Gym::ReadElapsedMs("40000"), 40000);
    // One more than INT_MAX: the reader must give no value instead of a wrapped one.
    EXPECT_EQ(Gym::ReadElapsedMs("2147483648"), std::nullopt);
    auto refusal = app::ReadRefusal(server::ToJson(app::Error{"gym_refused", "", "No", 409}));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->status, 409);
    EXPECT_EQ(refusal->message, "No");
}

TEST(GymWire, TheTimeLeftOfATrainingFitsItsTimer) {
    struct Case {
        int trainingTime;
        int elapsed;
        std::optional<int> left;
    };
    // Exactly 0 left is still a value, while 60000 - 60001 = -1 gives none.
    const Case cases[] = {
        {60'000, 1'000, 59'000},
        {60'000, 60'000, 0},
        {60'000, 60'001, std::nullopt},
        {INT_MIN, 0, std::nullopt},
        // Negative elapsed times: the rest is capped at the timer's range.
        {INT_MAX, -4, INT_MAX},
        {60'000, INT_MIN, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Gym::TrainingLeftMs(c.trainingTime, c.elapsed), c.left)
            << c.trainingTime << " - " << c.elapsed;
    }
}

}  // namespace
#endif
