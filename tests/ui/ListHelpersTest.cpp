/*
 * Checks the list, grid index, object pool and delayed call helpers. The list and index tests are
 * plain calls on values, mostly driven by tables of cases. The pool test with game objects and the
 * delayed call test need an engine loop, which they create before any object. Random helpers run
 * on fixed seeds, so their outcome repeats from run to run.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/testing/Loop.hpp"
#include "ui/ArraysExtensions.hpp"
#include "ui/ArraysMath.hpp"
#include "ui/ObjectsPool.hpp"
#include "ui/Utilities.hpp"

namespace uitest {
namespace {

using namespace Project::Utilities;
using List = std::vector<int>;

// A positive count moves elements towards the end and a negative one towards the front.
struct ShiftCase {
    List list;
    long long positions;
    List expected;
};

// Only the count modulo the length matters: 7 on five elements acts as 2, and -1 acts as 4, which
// is why those rows share their results. The empty list has no length to divide by and must come
// back empty.
TEST(ListHelpersTest, ShiftToRightRotatesByThePositions) {
    const std::vector<ShiftCase> cases{
        {{1, 2, 3, 4, 5}, 2, {4, 5, 1, 2, 3}},
        {{1, 2, 3, 4, 5}, 0, {1, 2, 3, 4, 5}},
        {{1, 2, 3, 4, 5}, 4, {2, 3, 4, 5, 1}},
        {{1, 2, 3, 4, 5}, 5, {1, 2, 3, 4, 5}},   // a whole turn
        {{1, 2, 3, 4, 5}, 7, {4, 5, 1, 2, 3}},   // more than the length
        {{1, 2, 3, 4, 5}, -1, {2, 3, 4, 5, 1}},  // to the left
        {{7}, 3, {7}},
        {{}, 2, {}},
    };
    for (const auto& c : cases) {
        List list = c.list;
        ArraysExtensions::ShiftToRight(list, c.positions);
        EXPECT_EQ(list, c.expected) << "by " << c.positions;
    }
    // A std::array cannot change its size, so the rotation has to work within the container it is
    // given.
    std::array<char, 3> letters{'a', 'b', 'c'};
    ArraysExtensions::ShiftToRight(letters, 1);
    EXPECT_EQ(letters, (std::array<char, 3>{'c', 'a', 'b'}));
}

struct EqualCase {
    List a, b;
    bool equal;
};

// Equality here is that of multisets. {1, 1, 2} and {1, 2, 2} have the same length and the same
// distinct values, yet differ because the counts of 1 and 2 differ.
TEST(ListHelpersTest, ElementsAreEqualInAnyOrderOnlyWithEqualCounts) {
    const std::vector<EqualCase> cases{
        {{1, 2, 3}, {3, 1, 2}, true}, {{1, 1, 2}, {1, 2, 2}, false},
        {{1}, {1, 1}, false},         {{}, {}, true},
        {{4, 4}, {4, 4}, true},       {{1, 2}, {1, 3}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArraysExtensions::IsArraysElementsEqual(c.a, c.b), c.equal)
            << ::testing::PrintToString(c.a) << " / " << ::testing::PrintToString(c.b);
    // The two arguments may be different container types as long as their elements compare.
    std::array<std::string, 2> words{"b", "a"};
    EXPECT_TRUE(ArraysExtensions::IsArraysElementsEqual(words, std::vector<std::string>{"a", "b"}));
}

// Every order of three elements comes out, each one sixth of the time or so
// (a swap drawn from i + 1 on, say, would only give the two rotations).
template <class Mix>
std::set<List> OrdersOfThree(Mix mix, std::map<List, int>* counts = nullptr) {
    std::set<List> seen;
    for (int i = 0; i < 600; ++i) {
        // The list starts from the same order in each round, so a result reflects a single mix and
        // not the sum of earlier ones.
        List list{1, 2, 3};
        mix(list);
        seen.insert(list);
        if (counts) ++(*counts)[list];
    }
    return seen;
}

TEST(ListHelpersTest, ShuffleAndMixGiveEveryOrderAndKeepTheElements) {
    engine::RandomGenerator random(42);
    std::map<List, int> counts;
    // The number of orders is checked before the counts, because an order that never came up has
    // no entry in the map and the loop below would miss it.
    EXPECT_EQ(OrdersOfThree([&](List& l) { ListExtensions::Shuffle(l, random); }, &counts).size(),
              6u);
    // 600 rounds over six orders give about 100 each. The bound of 60 leaves room for chance but
    // catches a strongly uneven shuffle.
    for (const auto& [order, count] : counts)
        EXPECT_GT(count, 60) << ::testing::PrintToString(order);

    // MixList takes no generator as an argument, so the shared one is seeded instead.
    engine::Random::Seed(7);
    EXPECT_EQ(OrdersOfThree([](List& l) { Utilities::MixList(l); }).size(), 6u);

    // The same seed gives the same order; short lists stay as they are.
    List a{1, 2, 3, 4, 5, 6}, b = a;
    engine::RandomGenerator r1(3), r2(3);
    ListExtensions::Shuffle(a, r1);
    ListExtensions::Shuffle(b, r2);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(ArraysExtensions::IsArraysElementsEqual(a, List{1, 2, 3, 4, 5, 6}));
    List empty, one{9};
    ListExtensions::Shuffle(empty, random);
    ListExtensions::Shuffle(one, random);
    Utilities::MixList(empty);
    Utilities::MixList(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, List{9});
}

// The index is y * width + x: for (1, 2) and width 4 that is 2 * 4 + 1 = 9, and back, 9 % 4 = 1
// and 9 / 4 = 2.
TEST(ListHelpersTest, GridIndexesConvertBothWays) {
    struct Case {
        int x, y, width, index;
    };
    for (const Case& c :
         std::vector<Case>{{0, 0, 3, 0}, {2, 0, 3, 2}, {0, 1, 3, 3}, {1, 2, 4, 9}}) {
        EXPECT_EQ(ArraysMath::Array2dIndexTo1d(c.x, c.y, c.width), c.index);
        EXPECT_EQ(ArraysMath::Array1dIndexTo2d(c.index, c.width), (Vector2Int{c.x, c.y}));
        EXPECT_EQ(MathGridAutofit::Array1dIndexTo2d(c.index, c.width), (Vector2Int{c.x, c.y}));
    }
    // A width of zero cannot be divided by, so the whole index comes back as x, in row 0.
    EXPECT_EQ(ArraysMath::Array1dIndexTo2d(5, 0), (Vector2Int{5, 0}));
}

// The first action runs when an instance leaves the pool and the second when it enters. Retrieving
// from an empty pool gives nullopt and runs no action, hence just four journal entries.
TEST(ObjectsPoolTest, HandsOutTheOldestInstanceAndRunsTheActions) {
    std::vector<std::string> journal;
    ObjectsPool<int> pool([&](int& x) { journal.push_back("out " + std::to_string(x)); },
                          [&](int& x) { journal.push_back("in " + std::to_string(x)); });
    EXPECT_FALSE(pool.HasFreeInstance());
    EXPECT_EQ(pool.RetrieveInstance(), std::nullopt);
    pool.PoolInstance(1);
    pool.PoolInstance(2);
    EXPECT_TRUE(pool.HasFreeInstance());
    EXPECT_EQ(pool.RetrieveInstance(), 1);
    EXPECT_EQ(pool.RetrieveInstance(), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"in 1", "in 2", "out 1", "out 2"}));
}

// The pool holds Refs, which notice destruction. The first object is gone from Count without a
// frame passing, and retrieval gives the second although the first was pooled earlier.
TEST(ObjectsPoolTest, DestroyedPooledObjectsDropOut) {
    engine::testing::Loop loop;
    ObjectsPool<engine::Ref<engine::GameObject>> pool([](auto& o) { o->SetActive(true); },
                                                      [](auto& o) { o->SetActive(false); });
    auto& first = engine::GameObject::Create("First");
    auto& second = engine::GameObject::Create("Second");
    pool.PoolInstance(&first);
    pool.PoolInstance(&second);
    EXPECT_FALSE(second.activeSelf());
    engine::Destroy(first);
    EXPECT_EQ(pool.Count(), 1);
    auto got = pool.RetrieveInstance();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Get(), &second);
    EXPECT_TRUE(second.activeSelf());
    // A null instance is not kept, so a later retrieval cannot hand it out.
    pool.PoolInstance(nullptr);
    EXPECT_FALSE(pool.HasFreeInstance());
}

// Has no behaviour of its own; it only gives a delayed call an owner whose lifetime limits it.
class Owner : public engine::Component {};

// The checks fall at about 0.4, 0.6 and 1.1 seconds, on either side of the delays of 0.5 and 1.
// The doomed call would add 100, so a count of exactly 1 proves that it never ran.
TEST(InvokeTest, RunsAfterTheDelayUnlessTheOwnerIsGone) {
    engine::testing::Loop loop;
    auto& owner = engine::GameObject::Create("Owner").AddComponent<Owner>();
    auto& doomed = engine::GameObject::Create("Doomed").AddComponent<Owner>();
    int runs = 0;
    std::string received;
    Utilities::Invoke(
        owner, [&] { ++runs; }, 0.5f);
    Utilities::Invoke(
        doomed, [&] { runs += 100; }, 0.5f);
    InvokeWithArguments::Invoke(owner,
                                std::function<void(std::string, int)>([&](std::string s, int n) {
                                    received = s + std::to_string(n);
                                }),
                                1, std::string("x"), 3);
    // An empty action comes due during the first run of the loop and must pass without effect.
    Utilities::Invoke(owner, {}, 0);
    engine::Destroy(doomed.gameObject());
    loop.RunFor(0.4);
    EXPECT_EQ(runs, 0);
    loop.RunFor(0.2);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(received.empty());
    loop.RunFor(0.5);
    EXPECT_EQ(received, "x3");
}

}  // namespace
}  // namespace uitest
