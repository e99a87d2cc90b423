// Every wire record through the reader the program uses (engine::json::Parse),
// then the bare numbers the client reads (the gym's training time, the daily
// spin's seconds, a level-up notice's level) through their readers and what the
// program computes from them: the
// first byte picks the reader, the rest is the text. A record that reads must
// write back to a text that reads again as the same record.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "engine/core/Json.hpp"
#include "gym/GymRecords.hpp"
#include "rewards/RewardsRecords.hpp"
#include "wire/Bingo.hpp"
#include "wire/Bonus.hpp"
#include "wire/Gym.hpp"
#include "wire/Rewards.hpp"
#include "wire/Roulette.hpp"
#include "wire/Session.hpp"
#include "wire/Slots.hpp"

namespace {

// Compares the two written texts, not the records, so a record type needs no equality operator.
template <class Record>
void ReadBack(std::string_view text) {
    auto record = engine::json::Parse<Record>(text);
    // Text that does not parse as this record is an accepted outcome; the check starts from the
    // first record that reads.
    if (!record) return;
    std::string written = engine::json::Write(*record);
    auto again = engine::json::Parse<Record>(written);
    if (!again || engine::json::Write(*again) != written) std::abort();
}

template <class... Records>
struct Table {
    static constexpr size_t kCount = sizeof...(Records);
    static void Read(size_t index, std::string_view text) {
        // The fold runs through the types in list order, counting i up, and the type whose place
        // equals index reads the text. An index of kCount or more would read nothing.
        size_t i = 0;
        ((i++ == index ? ReadBack<Records>(text) : void()), ...);
    }
};

using AllRecords =
    Table<Bingo::NumberWithIndex, Bingo::NumberWithPositionAndState, Bingo::Card,
          Bingo::CardNumbers, Bingo::GameField, Bingo::BingoGameField, Bingo::OldNumbers,
          Bingo::SessionInfo, Bingo::WonLine, Bingo::CardError, Bingo::BingoStatistic,
          Bingo::UserNameContent, Bingo::GetCardContent, Bingo::LineContent,
          Bingo::AcceptNumberContent, Bingo::CrossOutNumberContent, Bonus::Body, Bonus::StartNotice,
          Equipment, Equipmets, UserInfoAndEquipments, EquipmentName, FinishTrainMessage,
          CaloriesMessage, Training::Equipments, Training::RootObject, Training::_equipment,
          RewardItem, Award, HistoryAward, GradualAwardInfo, AwardForRequest, Roulette::Bet,
          Roulette::RouletteUserInfo, RequestRouletteBody, SpinResponse, app::UserInfo, app::Error,
          app::LoginResponse, app::UserToken, app::GameVisits, app::ScoreQuery, SlotMachine::Bet,
          SlotMachine::Item, SlotMachine::Row, SlotMachine::GameField,
          SlotMachine::ItemWithPosition, SlotMachine::CombinationsInfo, SlotMachine::GameData,
          SlotMachine::ItemAmount, SlotMachine::Amounts>;

// Training times a catalogue may hold, the range's ends among them.
constexpr int kTrainingTimes[] = {0, 1, 40000, INT_MAX, -1, INT_MIN};
// The daily spin's period in seconds.
constexpr int64_t kDaySeconds = 24 * 60 * 60;

void TrainingTime(std::string_view text) {
    auto elapsed = Gym::ReadElapsedMs(text);
    if (!elapsed) return;
    for (int trainingTime : kTrainingTimes) {
        auto left = Gym::TrainingLeftMs(trainingTime, *elapsed);
        if (left && *left < 0) std::abort();
    }
}

void DailySpinTime(std::string_view text) {
    auto seconds = Rewards::ReadWholeNumber(text);
    if (!seconds) return;
    (void)Rewards::FormatTimeSpan(Rewards::SecondsLeft(kDaySeconds, *seconds));
}

void NoticeLevel(std::string_view text) {
    (void)Gym::ReadNoticeLevel(text);
}

constexpr void (*kBareNumbers[])(std::string_view) = {TrainingTime, DailySpinTime, NoticeLevel};
constexpr size_t kReaders = AllRecords::kCount + std::size(kBareNumbers);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t pick = data[0] % kReaders;
    if (pick < AllRecords::kCount)
        AllRecords::Read(pick, text);
    else
        kBareNumbers[pick - AllRecords::kCount](text);
    return 0;
}
