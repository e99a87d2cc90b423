/*
 * Exercises the callback containers, the static reset registry and the random generators of
 * engine/core, without a clock or frames. Handlers append to a local list or string, and the tests
 * compare its content after a raise, so both order and omissions show. The random tests use fixed
 * seeds where values are checked, and check only the shape and difference of the crypto tokens.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Statics.hpp"

namespace {

// The recorded number tells who ran and how: listener 2 receiving 5 through OnValue writes 205,
// while Other writes -5.
struct Listener {
    std::vector<int>* seen;
    int id;
    void OnValue(int v) { seen->push_back(id * 100 + v); }
    void Other(int v) { seen->push_back(-v); }
};

}  // namespace

TEST(EventTest, RemoveTakesOnlyTheHandlerWithTheSameKey) {
    std::vector<int> seen;
    Listener a{&seen, 1}, b{&seen, 2};
    engine::Event<int> event;
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::Other);
    // The key is object and method together. Only a's OnValue goes: b keeps the same method, and a
    // keeps its other one. Otherwise 105 would appear, or 205 or -5 would be missing.
    event.Remove(&a, &Listener::OnValue);
    event.Invoke(5);
    EXPECT_EQ(seen, (std::vector<int>{205, -5}));
}

TEST(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    engine::Event<> event;
    std::vector<std::string> seen;
    engine::HandlerKey second{nullptr, "second"};
    event.Add({nullptr, "first"}, [&] {
        seen.push_back("first");
        // Removal and addition differ while a raise is running: "second" is taken out before its
        // turn and is skipped at once, but "third" has to wait for the next raise.
        event.Remove(second);
        event.Add({nullptr, "third"}, [&] { seen.push_back("third"); });
    });
    event.Add(second, [&] { seen.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    seen.clear();
    // A freshly built key with the same content finds the handler. Without this removal "first"
    // would run again and add another "third".
    event.Remove({nullptr, "first"});
    event.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"third"}));
}

TEST(EventTest, FuncReturnsTheLastHandlerResultOrADefault) {
    engine::Func<int(int)> func;
    EXPECT_EQ(func(3), 0);
    func.Add({nullptr, "a"}, [](int v) { return v + 1; });
    func.Add({nullptr, "b"}, [](int v) { return v * 10; });
    // Both handlers receive the original 3, giving 4 and then 30, and the last result wins.
    // Passing results along would give 40.
    EXPECT_EQ(func(3), 30);
}

TEST(EventTest, ActionListRunsInOrderAndRemoveAllEmptiesIt) {
    engine::ActionList list;
    std::string order;
    list.Add([&] { order += "a"; });
    list.Add([&] { order += "b"; });
    list.Invoke();
    EXPECT_EQ(order, "ab");
    list.RemoveAll();
    list.Invoke();
    EXPECT_EQ(order, "ab");
}

TEST(EventTest, EmptyHookDoesNothingAndReturnsADefault) {
    engine::Hook<bool(int)> check;
    EXPECT_FALSE(check(3));
    check = [](int value) { return value == 3; };
    EXPECT_TRUE(check(3));
    engine::Hook<void()> action;
    // There is no result to check; the call only has to return without a handler set.
    action();
}

TEST(StaticsTest, ResetAllRunsEveryRegisteredReset) {
    // Static storage lets the lambda name the variable without a capture. ResetAll also runs
    // resets registered elsewhere in the program.
    static int value = 5;
    static engine::StaticReset reset{[] { value = 0; }};
    engine::Statics::ResetAll();
    EXPECT_EQ(value, 0);
}

TEST(RandomTest, RangesHonourTheirEnds) {
    engine::RandomGenerator rng(42);
    bool sawBottom = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper end, while the float range below may include it.
        // The argument types choose between them.
        int v = rng.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawBottom |= v == 0;
        float f = rng.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_TRUE(sawBottom);
    // An empty range returns its bound instead of failing.
    EXPECT_EQ(rng.Range(4, 4), 4);
}

TEST(RandomTest, SameSeedSameSequence) {
    engine::RandomGenerator a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RandomTest, CryptoTokensAreUrlSafeAndDistinct) {
    auto a = engine::CryptoRandom::UrlSafeToken(16);
    auto b = engine::CryptoRandom::UrlSafeToken(16);
    EXPECT_NE(a, b);
    // 16 random bytes are 128 bits; at 6 bits per character that takes 22 characters, with no "="
    // padding.
    EXPECT_EQ(a.size(), 22u);
    EXPECT_EQ(
        a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos);
}
