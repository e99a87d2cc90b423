/*
 * Checks how a sprite name is turned into an ordered list of pictures to try, and how the
 * renderer's cache drops old entries. Registrations go into static state on PictureMap, so the
 * fixture clears it on both sides of a test. Order runs a lookup and flattens each candidate to a
 * tagged string, which lets a whole lookup be compared at once. The cache test stands apart and
 * uses no registry.
 */
#include "engine/render/PictureMap.hpp"

#include <gtest/gtest.h>

#include "engine/render/Painter.hpp"

namespace {

using engine::Color;
using engine::PictureMap;

struct PictureMapTest : ::testing::Test {
    void SetUp() override { PictureMap::Clear(); }
    void TearDown() override { PictureMap::Clear(); }
};

std::string Describe(const PictureMap::Picture& p) {
    if (auto* f = std::get_if<PictureMap::File>(&p)) return "file:" + f->path;
    if (auto* e = std::get_if<PictureMap::Emoji>(&p)) return "emoji:" + e->glyph;
    // With File and Emoji ruled out above, std::get may take the Shape; on another alternative it
    // would throw.
    return "shape:" + std::get<PictureMap::Shape>(p).rank;
}

std::vector<std::string> Order(std::string_view name) {
    std::vector<std::string> order;
    for (auto& p : PictureMap::Candidates(name)) order.push_back(Describe(p));
    return order;
}

// The rank doubles as a marker: Describe prints it, so a test can tell which registration or
// resolver made the shape.
PictureMap::Shape Card(std::string rank) {
    PictureMap::Shape s;
    s.kind = PictureMap::ShapeKind::CardFace;
    s.rank = std::move(rank);
    return s;
}

TEST_F(PictureMapTest, CandidatesComeInLookupOrderWhateverTheOrderOfRegistration) {
    PictureMap::Register("Coin", Card("shape"));
    PictureMap::Register("Coin", PictureMap::Emoji{"🪙"});
    PictureMap::Register("Coin", PictureMap::File{"Textures/coin.png"});
    EXPECT_EQ(Order("Coin"), (std::vector<std::string>{"file:Textures/coin.png", "file:Coin.png",
                                                       "emoji:🪙", "shape:shape"}));
    // A second picture of the same kind replaces the first.
    PictureMap::Register("Coin", PictureMap::Emoji{"💰"});
    // Index 2, because the registered file and the implicit Coin.png stand before the emoji.
    EXPECT_EQ(Order("Coin")[2], "emoji:💰");
    // An unregistered name still tries its implicit file.
    EXPECT_EQ(Order("Nothing/Here"), std::vector<std::string>{"file:Nothing/Here.png"});
    EXPECT_FALSE(PictureMap::IsMapped("Nothing/Here"));
    EXPECT_TRUE(PictureMap::IsMapped("Coin"));
    // An empty name gives no candidates at all, not even an implicit ".png".
    EXPECT_TRUE(Order("").empty());
}

TEST_F(PictureMapTest, PrefixResolversNameManySpritesAndYieldToExactNames) {
    PictureMap::RegisterPrefix("Textures/", [](std::string_view rest) {
        return std::optional<PictureMap::Picture>(Card("short:" + std::string(rest)));
    });
    // A resolver gets what follows its prefix: "Textures/Cards/AS" arrives here as "AS", and in
    // the shorter one as "Cards/AS".
    PictureMap::RegisterPrefix("Textures/Cards/", [](std::string_view rest) {
        if (rest == "Unknown") return std::optional<PictureMap::Picture>();
        return std::optional<PictureMap::Picture>(Card(std::string(rest)));
    });
    PictureMap::Register("Textures/Cards/Back", PictureMap::Emoji{"🂠"});

    EXPECT_EQ(Order("Textures/Cards/AS").back(), "shape:AS");  // the longer prefix
    EXPECT_EQ(Order("Textures/Other").back(), "shape:short:Other");
    EXPECT_EQ(Order("Textures/Cards/Back").back(), "emoji:🂠");  // exact name first
    // A resolver that declines passes the name on to the shorter prefix.
    EXPECT_EQ(Order("Textures/Cards/Unknown").back(), "shape:short:Cards/Unknown");
}

TEST_F(PictureMapTest, WidgetSpritesOfTheEngineHaveShapesUntilRegistered) {
    auto candidates = PictureMap::Candidates("button");
    // Two entries: the implicit button.png, then the built-in shape at index 1.
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(std::get<PictureMap::Shape>(candidates[1]).kind, PictureMap::ShapeKind::Button);
    PictureMap::Register("button", Card("mine"));
    EXPECT_EQ(Order("button").back(), "shape:mine");
}

TEST_F(PictureMapTest, PlaceholdersAreStablePerNameAndShortlyLabelled) {
    EXPECT_EQ(PictureMap::PlaceholderColor("Textures/Food/Apple"),
              PictureMap::PlaceholderColor("Textures/Food/Apple"));
    EXPECT_NE(PictureMap::PlaceholderColor("Apple"), PictureMap::PlaceholderColor("Pear"));
    Color c = PictureMap::PlaceholderColor("Apple");
    EXPECT_EQ(c.a, 1.f);
    EXPECT_LE(std::max({c.r, c.g, c.b}), 0.76f);  // dark enough for a white label

    EXPECT_EQ(PictureMap::PlaceholderLabel("Textures/Food/Apple"), "Apple");
    // Ten characters are kept before the "…", counted as characters and not bytes: the ten umlauts
    // and accents below take twenty bytes.
    EXPECT_EQ(PictureMap::PlaceholderLabel("Textures/VeryLongSpriteName"), "VeryLongSp…");
    // Never half a character.
    EXPECT_EQ(PictureMap::PlaceholderLabel("ÄÖÜäöüßéèêë"), "ÄÖÜäöüßéèê…");
    // Nothing follows the last slash here, so the label falls back to the whole name.
    EXPECT_EQ(PictureMap::PlaceholderLabel("Folder/"), "Folder/");
}

TEST(LruCacheTest, KeepsTheMostRecentlyUsedAndReleasesTheRest) {
    std::vector<int> released;
    engine::render::LruCache<std::string, int> cache(2, [&](int& v) { released.push_back(v); });
    cache.Put("a", 1);
    cache.Put("b", 2);
    ASSERT_NE(cache.Find("a"), nullptr);  // "a" is now the most recent
    // The cache holds two entries, so this evicts "b": the Find above made "a" the fresher one.
    cache.Put("c", 3);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(released, std::vector<int>{2});
    cache.Put("a", 10);  // replacing releases the old value
    EXPECT_EQ(released, (std::vector<int>{2, 1}));
    cache.Clear();
    // Clear releases the two values still held, 3 and 10, on top of the 2 and 1 released before.
    EXPECT_EQ(released.size(), 4u);
}

}  // namespace
