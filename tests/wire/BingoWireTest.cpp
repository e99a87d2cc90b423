/*
 * Pins the exact JSON text of the bingo records and reads some of it back. Each test fills records
 * by hand and compares the output of WriteRecord with a literal, so a renamed, reordered or
 * dropped key shows up there; selected texts then go through ReadRecord. The two tests share no
 * state, and the code is built only where WIRE_HAS_BINGO is defined.
 */
#ifdef WIRE_HAS_BINGO
// The reference server has no bingo routes: the bingo records are checked
// against the bodies the channel and the session lookup carry. What the
// client writes reads back as the same record, keys in declaration order.
#include <gtest/gtest.h>

#include <string>

#include "bingo/BingoRecords.hpp"
#include "wire/Bingo.hpp"

namespace {

using namespace Bingo;

TEST(BingoWire, ChannelBodiesKeepTheirKeyOrderAndReadBack) {
    UserNameContent user{"Test"};
    EXPECT_EQ(WriteRecord(user), R"({"userName":"Test"})");
    // Two braces, ten bytes of quoted key, a colon and six bytes of quoted value make 19, so no
    // space or line end is added.
    EXPECT_EQ(WriteRecord(user).size(), 19u);

    GetCardContent card;
    card.userName = "Test";
    card.card = 2;
    card.cardPrice = 30;
    EXPECT_EQ(WriteRecord(card), R"({"userName":"Test","card":2,"cardPrice":30})");

    AcceptNumberContent accept;
    accept.userName = "Test";
    accept.number = 42;
    accept.index = 7;
    EXPECT_EQ(WriteRecord(accept), R"({"userName":"Test","number":42,"index":7})");

    CrossOutNumberContent cross;
    cross.userName = "Test";
    cross.card = 1;
    cross.number = 61;
    const std::string crossText = WriteRecord(cross);
    // cardPrice was not set above, yet it is written as 0: a field at its default is not left out.
    EXPECT_EQ(crossText, R"({"userName":"Test","card":1,"cardPrice":0,"number":61})");
    auto crossRead = ReadRecord<CrossOutNumberContent>(crossText);
    ASSERT_TRUE(crossRead);
    EXPECT_EQ(crossRead->card, 1);
    EXPECT_EQ(crossRead->number, 61);

    LineContent line;
    line.userName = "Test";
    line.card = 3;
    line.line = "DIAGONAL";
    line.index = -1;
    const std::string lineText = WriteRecord(line);
    // The index keeps its minus sign, and the unset type is written as an empty string rather than
    // dropped.
    EXPECT_EQ(
        lineText,
        R"({"userName":"Test","card":3,"cardPrice":0,"line":"DIAGONAL","index":-1,"type":""})");
    auto lineRead = ReadRecord<LineContent>(lineText);
    ASSERT_TRUE(lineRead);
    // Writing the read record again covers the whole record in one comparison, without naming its
    // fields.
    EXPECT_EQ(WriteRecord(*lineRead), lineText);
}

TEST(BingoWire, CardsSessionsAndMessagesReadBackInKeyOrder) {
    Card card;
    card.card = 0;
    NumberWithPositionAndState cell;
    cell.type = "B";
    cell.number = 7;
    cell.index = 1;
    card.numbers.push_back(cell);
    GameField field{{card}};
    const std::string fieldText = WriteRecord(field);
    // The cell's count, card and crossOut were not set, so they appear with their defaults 0, 0
    // and false.
    EXPECT_EQ(fieldText,
              R"({"cards":[{"card":0,"numbers":[{"count":0,"type":"B","number":7,"index":1,)"
              R"("card":0,"crossOut":false}]}]})");
    auto fieldRead = ReadRecord<GameField>(fieldText);
    ASSERT_TRUE(fieldRead);
    EXPECT_EQ(WriteRecord(*fieldRead), fieldText);
    EXPECT_EQ(WriteRecord(BingoGameField{field}), R"({"bingoGameField":)" + fieldText + "}");

    struct Case {
        std::string written;
        std::string expected;
    };
    OldNumbers old{12, {NumberWithIndex{0, "O", 70, 3}}};
    SessionInfo session{"ann", "/topic/s1"};
    // The last case has no numbers in it, and its five keys still appear, each with an empty list.
    for (const auto& [written, expected] :
         {Case{WriteRecord(old),
               R"({"count":12,"numbers":[{"count":0,"type":"O","number":70,"index":3}]})"},
          Case{WriteRecord(session), R"({"userName":"ann","session":"/topic/s1"})"},
          Case{WriteRecord(WonLine{"HORIZONTAL", 50}),
               R"({"lineType":"HORIZONTAL","wonAmount":50})"},
          Case{WriteRecord(CardError{"low balance"}), R"({"message":"low balance"})"},
          Case{WriteRecord(BingoStatistic{5, 120}), R"({"wonAmount":5,"wonCalories":120})"},
          Case{WriteRecord(CardNumbers{}), R"({"B":[],"I":[],"N":[],"G":[],"O":[]})"}})
        EXPECT_EQ(written, expected);
    auto oldRead = ReadRecord<OldNumbers>(WriteRecord(old));
    ASSERT_TRUE(oldRead);
    // at() throws on an empty list, so a lost entry fails the test instead of reading out of
    // range.
    EXPECT_EQ(oldRead->numbers.at(0).number, 70);
    auto sessionRead = ReadRecord<SessionInfo>(WriteRecord(session));
    ASSERT_TRUE(sessionRead);
    EXPECT_EQ(sessionRead->session, "/topic/s1");
}

}  // namespace
#endif
