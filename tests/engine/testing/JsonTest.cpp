/*
 * Pins down how records are written to JSON and read back through Write and Parse, using the
 * sample records Player and Item. Parse is called with text or with a ready ordered_json value and
 * gives back an optional: empty means the read failed, and the optional error string then says
 * why. The tests go from writing and round trips to defaults, bad input, number ranges and broken
 * UTF-8.
 */
#include <gtest/gtest.h>

#include "SampleRecords.hpp"
#include "engine/core/Json.hpp"

using engine::json::Parse;
using engine::json::Write;
using sample::Item;
using sample::Player;

TEST(Json, WritesFieldsInDeclarationOrderAndLeavesOutEmptyOptionals) {
    Player p;
    p.username = "u1";
    p.balance = 5;
    p.ratio = 0.5f;
    p.favourite = {"cake", 2};
    p.items = {{"a", 1}, {"b", 2}};
    p.note.reset();
    // The whole text is compared, so key order and spacing count. Unset bonus and note vanish,
    // while active, false by default, and level, still 7, are written all the same. The ratio 0.5
    // is exact in binary, so it prints without stray digits.
    EXPECT_EQ(Write(p), R"({"username":"u1","balance":5,"ratio":0.5,"active":false,)"
                        R"("favourite":{"name":"cake","count":2},)"
                        R"("items":[{"name":"a","count":1},{"name":"b","count":2}],"level":7})");
    p.bonus = 3;
    p.note = "n";
    // Once set, both optionals appear at their declared place between items and level, not at the
    // end.
    EXPECT_NE(Write(p).find(R"("bonus":3,"note":"n","level":7)"), std::string::npos);
}

TEST(Json, RoundTripsNestedRecordsVectorsAndOptionals) {
    Player p;
    // Quotes need escaping and the accented letters take several bytes in UTF-8, so both must
    // survive the trip.
    p.username = "ünï \"quoted\"";
    p.balance = -12;
    p.active = true;
    p.favourite = {"pie", 9};
    p.items = {{"x", 3}};
    // An optional that holds 0 is not empty: it must be written as 0 and come back set.
    p.bonus = 0;
    p.note.reset();
    auto back = Parse<Player>(Write(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->username, p.username);
    EXPECT_EQ(back->balance, -12);
    EXPECT_TRUE(back->active);
    EXPECT_EQ(back->favourite.name, "pie");
    ASSERT_EQ(back->items.size(), 1u);
    EXPECT_EQ(back->items[0].count, 3);
    // Comparing the optional itself with 0 also proves it is set, since an empty one equals no
    // value.
    EXPECT_EQ(back->bonus, 0);
    // Left out on write, so the reader keeps the struct's default.
    EXPECT_EQ(back->note, "default note");
}

TEST(Json, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // The skipped keys hold a nested object and a null, so ignoring a key must work whatever its
    // value's type.
    auto p = Parse<Player>(R"({"balance": 40, "unknown": {"deep": [1, 2]}, "extra": null})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->balance, 40);
    EXPECT_EQ(p->username, "");
    EXPECT_EQ(p->level, 7);
    EXPECT_FALSE(p->bonus);
    EXPECT_EQ(p->note, "default note");

    auto empty = Parse<Player>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->level, 7);
}

TEST(Json, NullClearsAnOptionalField) {
    // Null differs from a missing key: note starts with a default text, so an empty note proves
    // that null cleared it. Since bonus starts empty, its check shows just that null is accepted.
    auto p = Parse<Player>(R"({"note": null, "bonus": null})");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->note);
    EXPECT_FALSE(p->bonus);
}

TEST(Json, BadInputGivesNoRecordAndNeverThrows) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The first eight cases fail before any field is read: the text is no JSON, or its top value
    // is no object. The others are sound JSON with a wrong type at some depth, and one such value
    // loses the whole record. Null is an error for plain fields, unlike for optionals.
    const Case cases[] = {
        {"empty", ""},
        {"blank", "  \n"},
        {"malformed", R"({"balance": )"},
        {"not json", "<html>502 Bad Gateway</html>"},
        {"trailing garbage", R"({"balance": 1} x)"},
        {"array at top", "[1, 2]"},
        {"string at top", R"("text")"},
        {"null at top", "null"},
        {"text for int", R"({"balance": "many"})"},
        {"null for int", R"({"balance": null})"},
        {"int for text", R"({"username": 12})"},
        {"null for text", R"({"username": null})"},
        {"number for bool", R"({"active": 1})"},
        {"text for nested record", R"({"favourite": "cake"})"},
        {"wrong type inside nested", R"({"favourite": {"count": "two"}})"},
        {"object for vector", R"({"items": {"name": "a"}})"},
        {"bad element in vector", R"({"items": [{"name": "a"}, 5]})"},
        {"text for optional int", R"({"bonus": "x"})"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by an earlier one can't pass the check
        // below.
        std::string error;
        std::optional<Player> p;
        EXPECT_NO_THROW(p = Parse<Player>(c.text, &error)) << c.name;
        EXPECT_FALSE(p) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(Json, ANumberThatDoesNotFitItsFieldFailsTheRead) {
    struct Case {
        const char* text;
        bool reads;
    };
    // For int fields the limits are -2147483648 and 2147483647, and one step beyond fails instead
    // of wrapping. A number written with a fraction or exponent is refused even when whole, as 5.0
    // is. The float field takes integers such as 7, but not 1e308 or -1e39, which lie beyond its
    // limit of about 3.4e38.
    const Case cases[] = {
        {R"({"balance": 2147483647})", true},
        {R"({"balance": -2147483648})", true},
        {R"({"balance": 2147483648})", false},
        {R"({"balance": -2147483649})", false},
        {R"({"balance": 1099511627776})", false},  // 2^40 would show as 0
        {R"({"balance": 18446744073709551615})", false},
        {R"({"balance": 1.5})", false},
        {R"({"balance": 5.0})", false},
        {R"({"balance": 1e308})", false},
        {R"({"bonus": 4294967296})", false},
        {R"({"bonus": 2.5})", false},
        {R"({"items": [{"count": 3000000000}]})", false},
        {R"({"ratio": 0.25})", true},
        {R"({"ratio": 7})", true},
        {R"({"ratio": -3.4e38})", true},
        {R"({"ratio": 1e308})", false},
        {R"({"ratio": -1e39})", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto p = Parse<Player>(c.text, &error);
        EXPECT_EQ(p.has_value(), c.reads) << c.text << ": " << error;
        if (!c.reads) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    // The range check follows the element type: 2^40, refused for an int field above, fits
    // int64_t. The next value, 2^63, is one more than int64_t can hold.
    auto wide = Parse<std::vector<int64_t>>(nlohmann::ordered_json::parse("[1099511627776, -5]"));
    ASSERT_TRUE(wide);
    EXPECT_EQ((*wide)[0], int64_t(1) << 40);
    EXPECT_FALSE(
        Parse<std::vector<int64_t>>(nlohmann::ordered_json::parse("[9223372036854775808]")));
    // One unfit element fails the whole vector; it is not dropped or rounded.
    EXPECT_FALSE(Parse<std::vector<int>>(nlohmann::ordered_json::parse("[1, 2.5]")));
}

TEST(Json, ParsesFromAValueAndVectorsOfRecords) {
    auto value = nlohmann::ordered_json::parse(R"([{"name": "a", "count": 1}, {"name": "b"}])");
    auto items = Parse<std::vector<Item>>(value);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[1].name, "b");
    // Defaults apply to records inside a vector too, so the missing count reads as 0.
    EXPECT_EQ((*items)[1].count, 0);
    EXPECT_FALSE(Parse<Item>(nlohmann::ordered_json(5)));
}

TEST(Json, WriteReplacesInvalidUtf8InsteadOfThrowing) {
    // The byte 0xff can't occur in valid UTF-8. The space after it ends the hex escape; without
    // it, the b of "byte" would be read as another hex digit.
    Item item{"bad \xff byte", 1};
    std::string text;
    EXPECT_NO_THROW(text = Write(item));
    auto back = Parse<Item>(text);
    ASSERT_TRUE(back);
    // The name is not compared, because the replaced byte can't come back.
    EXPECT_EQ(back->count, 1);
}
