// The bingo hub and records on their own: raising without subscribers,
// clearing between visits, the key order of the records, lenient reading.
#include <gtest/gtest.h>

#include <string>

#include "bingo/BingoRecords.hpp"
#include "bingo/Events.hpp"

namespace bingotest {
namespace {

using namespace Bingo;

// One counter serves the handlers of ten events, and after ClearAllEvents the same ten are raised,
// so a single surviving handler makes the final count non-zero. A new event needs both an Add
// above the clearing and a raise below it to be covered.
TEST(BingoEvents, RaisingWithoutSubscribersDoesNothingAndClearingDropsEveryHandler) {
    Events::AddNumberEvent(7);
    Events::GameOverEvent();
    Events::AnimateWinLine({}, 10);
    // An event that returns a value has to answer something when nobody listens; the answer is
    // false.
    EXPECT_FALSE(Events::CheckDropListNumberEvent(7));

    int calls = 0;
    Events::CreateGameField.Add([&](const std::vector<Card>&) { ++calls; });
    Events::AddNumberEvent.Add([&](int) { ++calls; });
    // This handler would answer true, since its increment makes the count positive, so the false
    // expected after clearing also shows that it is gone.
    Events::CheckDropListNumberEvent.Add([&](int) { return ++calls > 0; });
    Events::AddOldBallEvent.Add([&](int) { ++calls; });
    Events::AnimateBallToPanEvent.Add([&](int) { ++calls; });
    Events::AnimateWinLine.Add([&](const std::vector<CardNumber*>&, float) { ++calls; });
    Events::GameOverEvent.Add([&] { ++calls; });
    Events::ClearGameEvent.Add([&] { ++calls; });
    Events::BalanceChanging.Add([&](int) { ++calls; });
    Events::CaloriesChanging.Add([&](int) { ++calls; });
    // The handlers hold a reference to the local count, so they must be dropped before the test
    // returns.
    Events::ClearAllEvents();

    Events::CreateGameField({});
    Events::AddNumberEvent(1);
    EXPECT_FALSE(Events::CheckDropListNumberEvent(1));
    Events::AddOldBallEvent(1);
    Events::AnimateBallToPanEvent(1);
    Events::AnimateWinLine({}, 1);
    Events::GameOverEvent();
    Events::ClearGameEvent();
    Events::BalanceChanging(1);
    Events::CaloriesChanging(1);
    EXPECT_EQ(calls, 0);
}

TEST(BingoRecords, ACellWritesItsBaseKeysFirst) {
    NumberWithPositionAndState cell;
    cell.type = "N";
    cell.number = 40;
    cell.index = 2;
    cell.card = 1;
    cell.crossOut = true;
    // The count was never set and still comes out, as 0 and ahead of the cell's own keys: defaults
    // are written too. The comparison is on raw text, so a change of key order fails it.
    EXPECT_EQ(WriteRecord(cell),
              R"({"count":0,"type":"N","number":40,"index":2,"card":1,"crossOut":true})");

    LineContent line;
    line.userName = "Test";
    line.card = 1;
    line.line = "HORIZONTAL";
    line.index = 2;
    line.type = "B";
    EXPECT_EQ(
        WriteRecord(line),
        R"({"userName":"Test","card":1,"cardPrice":0,"line":"HORIZONTAL","index":2,"type":"B"})");
}

TEST(BingoRecords, InboundTextIsReadLenientlyAndUnreadableTextIsNoRecord) {
    // An unknown key is skipped and a missing one keeps its default, here the empty line type.
    auto line = ReadRecord<WonLine>(R"({"wonAmount":50,"extra":[1]})");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->wonAmount, 50);
    EXPECT_EQ(line->lineType, "");
    // Text that is empty, no JSON, an array, a null or an object with a wrongly typed value gives
    // no record at all, not a half-filled one.
    for (const char* bad : {"", "not json", "[1,2]", R"({"wonAmount":"lots"})", "null"})
        EXPECT_FALSE(ReadRecord<WonLine>(bad)) << bad;
    auto old = ReadRecord<OldNumbers>(R"({"count":12,"numbers":[{"number":5},{"number":70}]})");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->count, 12);
    ASSERT_EQ(old->numbers.size(), 2u);
    EXPECT_EQ(old->numbers[1].number, 70);
}

}  // namespace
}  // namespace bingotest
