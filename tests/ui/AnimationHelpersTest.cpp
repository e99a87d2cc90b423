/*
 * Checks small animation components by running the test loop for set times and reading scales,
 * positions and playing clips between the runs. The tests build their objects in code, with tweens
 * from Animation and clips from Clip. Run times are chosen to fall between two events, such as
 * after one tween ends and before another does, so changing a duration means changing the waits
 * that follow it.
 */
#include "UiFixture.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/ui/Text.hpp"
#include "ui/AnimatedDoppelganger.hpp"
#include "ui/RandomAnimationsPlayer.hpp"
#include "ui/TweenAnimation.hpp"
#include "ui/TweenHelpers.hpp"

namespace uitest {
namespace {

using namespace Project::Utilities;
using Tweens::TweenAnimation;

class AnimationHelpersTest : public UiTest {
protected:
    // autoGenerate is off so that no tween exists until a helper under test makes one, which the
    // HasTween checks rely on. endValue is an offset because isRelative is set. The component
    // belongs to the new object, so the returned reference is good only as long as that object
    // lives.
    TweenAnimation& Animation(const std::string& name, engine::Vec3 to, float duration = 1) {
        auto& animation = engine::GameObject::Create(name).AddComponent<TweenAnimation>();
        animation.autoGenerate = false;
        animation.endValue = to;
        animation.duration = duration;
        animation.isRelative = true;
        return animation;
    }
};

TEST_F(AnimationHelpersTest, DoppelgangerAnimatesACopyBesideTheOriginalAndRemovesIt) {
    auto& card =
        engine::ui::MakeImage(root(), "Card", UiRect::Centered({50, 60}, {90, 120}), "card");
    engine::ui::MakeText(card.transform(), "Value", UiRect::Fill(), "7");
    auto& layer = engine::ui::MakeRect(root(), "Flying", UiRect::Fill());
    auto& doppelganger =
        engine::GameObject::Create("Doppelganger").AddComponent<AnimatedDoppelganger>();
    doppelganger.cloneParent = &layer;
    // The two animations sit on objects of their own; Play applies them to the card and to its
    // copy. Flip is switched to an absolute scale below, so that it ends at 0.5 itself.
    doppelganger.originalAnimation = &Animation("Flip", {0, 0, 0}, 0.5f);
    doppelganger.originalAnimation->animationType = Tweens::TweenAnimationType::Scale;
    doppelganger.originalAnimation->isRelative = false;
    doppelganger.originalAnimation->endValue = {0.5f, 0.5f, 1};
    doppelganger.cloneAnimation = &Animation("Fly", {0, 200, 0}, 1);
    int completed = 0;
    doppelganger.onCloneAnimationCompleted.Add([&] { ++completed; });

    auto* clone = doppelganger.Play(&card.gameObject());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent(), &layer.gameObject());
    EXPECT_EQ(clone->name(), "Card");
    EXPECT_EQ(clone->GetComponent<engine::Image>()->sprite, "card");
    EXPECT_FALSE(clone->GetComponent<engine::Image>()->raycastTarget);
    EXPECT_EQ(clone->GetComponentInChildren<engine::Text>()->text, "7");
    const engine::Vec3 start = card.transform().position();
    EXPECT_NEAR(clone->transform().position().x, start.x, 1e-3);
    EXPECT_NEAR(clone->transform().position().y, start.y, 1e-3);

    // At 0.6 s the 0.5 s flip is over and the 1 s flight is not; at 1.1 s both are.
    loop->RunFor(0.6);
    EXPECT_NEAR(card.transform().localScale().x, 0.5f, 1e-4);
    EXPECT_EQ(completed, 0);
    loop->RunFor(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(doppelganger.Clone(), nullptr);
    Step();
    EXPECT_EQ(layer.childCount(), 0);
}

TEST_F(AnimationHelpersTest, DoppelgangerReplacesALeftoverCopyAndIgnoresAMissingOriginal) {
    auto& coin = engine::ui::MakeImage(root(), "Coin", UiRect::Centered({}, {50, 50}), "coin");
    auto& doppelganger =
        engine::GameObject::Create("Doppelganger").AddComponent<AnimatedDoppelganger>();
    // The template's own name, CoinCopy, shows that it was used in place of copying the coin. With
    // no cloneParent set, the copy goes to the canvas.
    doppelganger.cloneTemplate = [](engine::Transform* parent) -> engine::GameObject& {
        return engine::ui::MakeImage(*parent, "CoinCopy", UiRect::Centered({}, {50, 50}), "coin")
            .gameObject();
    };
    auto* first = doppelganger.Play(&coin.gameObject());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "CoinCopy");
    EXPECT_EQ(first->parent(), &canvas->gameObject());
    auto* second = doppelganger.Play(&coin.gameObject());
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(doppelganger.Clone(), second);

    // A missing original still clears the previous copy. An object already destroyed counts as
    // missing too.
    EXPECT_EQ(doppelganger.Play(nullptr), nullptr);
    EXPECT_TRUE(second->IsDestroyed());
    engine::Destroy(coin.gameObject());
    EXPECT_EQ(doppelganger.Play(&coin.gameObject()), nullptr);
    Step();
}

std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    clip->SetLength(length);
    return clip;
}

TEST_F(AnimationHelpersTest, RandomAnimationsCycleThroughTheSet) {
    auto& character = engine::GameObject::Create("Character");
    auto& clips = character.AddComponent<engine::Animation>();
    clips.playAutomatically = false;
    clips.AddClip(Clip("blink", 1), "blink");
    clips.AddClip(Clip("wave", 1), "wave");
    clips.AddClip(Clip("jump", 0.5f), "jump");
    auto& player = character.AddComponent<RandomAnimationsPlayer>();
    player.set = {"blink", "wave"};
    player.playRandomSetAnimationFromStart = true;
    Step();
    EXPECT_TRUE(player.IsCycling());
    EXPECT_TRUE(clips.IsPlaying("blink") || clips.IsPlaying("wave"));

    // A set of one makes the random choice certain, so wave can be checked by name.
    player.PickOneRandomFromAndPlayCycled({"wave"});
    EXPECT_EQ(player.set, (std::vector<std::string>{"wave"}));
    EXPECT_TRUE(clips.IsPlaying("wave"));
    loop->RunFor(1.1);
    EXPECT_TRUE(clips.IsPlaying("wave"));  // played again after its length

    // The 2 is the time from this call until cycling resumes, not the clip's length: jump ends
    // after 0.5 s, nothing plays at 1.5 s, and wave is back at 2.1 s.
    player.PlaySpecificAnimation("jump", 2);
    EXPECT_TRUE(clips.IsPlaying("jump"));
    loop->RunFor(1.5);
    EXPECT_FALSE(clips.isPlaying());
    loop->RunFor(0.6);
    EXPECT_TRUE(clips.IsPlaying("wave"));

    player.StopCyclingAnimations();
    EXPECT_FALSE(player.IsCycling());
    // With cycling stopped, the 0.1 s pause leads to nothing: after 1 s jump has ended and no clip
    // follows.
    player.PlaySpecificAnimation("jump", 0.1f);
    loop->RunFor(1);
    EXPECT_FALSE(clips.isPlaying());
}

// The object has no Animation component, so playing must give up quietly for an empty set, for an
// unknown name and for an empty list.
TEST_F(AnimationHelpersTest, RandomAnimationsWithoutClipsOrPlayerPlayNothing) {
    auto& bare = engine::GameObject::Create("Bare").AddComponent<RandomAnimationsPlayer>();
    bare.PlayRandomSetCycled();
    bare.set = {"missing"};
    bare.PlayRandomSetCycled();
    bare.PickOneRandomFromAndPlayCycled({});
    bare.PlaySpecificAnimation("missing", 1);
    Step(3);
    EXPECT_FALSE(bare.IsCycling());
}

TEST_F(AnimationHelpersTest, TweenHelpersPrepareRandomiseAndPopTheirTargets) {
    auto& a = Animation("A", {10, 0, 0});
    auto& b = Animation("B", {0, 10, 0});
    auto& initializer =
        engine::GameObject::Create("Init").AddComponent<Tweens::TweensInitializer>();
    initializer.animations = {&a, nullptr, &b};
    // A Ref turns false once its object is destroyed, which shows that the initializer removes its
    // own object after making the tweens.
    engine::Ref<engine::GameObject> removed(&initializer.gameObject());
    Step();
    EXPECT_TRUE(a.HasTween());
    EXPECT_TRUE(b.HasTween());
    EXPECT_FALSE(removed);

    auto& randomizer = a.gameObject().AddComponent<Tweens::TweenAnimationRandomizer>();
    randomizer.tweenAnimation = &a;
    randomizer.endValueRangeFrom = {1, 2, 0};
    // x may land anywhere from 1 to 3, while y has equal ends and must come out as exactly 2.
    randomizer.endValueRangeTo = {3, 2, 0};
    randomizer.Randomize();
    EXPECT_GE(a.endValue.x, 1);
    EXPECT_LE(a.endValue.x, 3);
    EXPECT_EQ(a.endValue.y, 2);

    Tweens::TweenKiller{}.KillAll();
    EXPECT_FALSE(a.HasTween());
    auto& creater = engine::GameObject::Create("Creater").AddComponent<Tweens::NewTweenCreater>();
    creater.visualTweens = {&a};
    creater.CreatTweens();
    EXPECT_TRUE(a.HasTween());

    std::vector<engine::Ref<engine::GameObject>> objects;
    for (int i = 0; i < 3; ++i)
        objects.emplace_back(&engine::GameObject::Create("Pop" + std::to_string(i)));
    auto& pop = engine::GameObject::Create("Pop").AddComponent<PopPapAnimation>();
    pop.objectsList = objects;
    // The list ends up with two live objects, one destroyed and one null; the last two must not
    // break the sequence.
    pop.objectsList.push_back(nullptr);
    pop.durationOneObject = 0.25f;
    engine::Destroy(*objects[2]);
    pop.Play();
    EXPECT_EQ(objects[0]->transform().localScale().x, 0);
    // At 0.2 s the first object is still in its 0.25 s turn and the second waits; at 0.6 s both
    // turns, 0.5 s in total, are over.
    loop->RunFor(0.2);
    EXPECT_GT(objects[0]->transform().localScale().x, 0.5f);
    EXPECT_EQ(objects[1]->transform().localScale().x, 0);  // waits its turn
    loop->RunFor(0.4);
    EXPECT_NEAR(objects[0]->transform().localScale().x, 1, 1e-4);
    EXPECT_NEAR(objects[1]->transform().localScale().x, 1, 1e-4);

    engine::Destroy(a.gameObject());
    randomizer.tweenAnimation = nullptr;
    randomizer.Randomize();
    Step();
}

}  // namespace
}  // namespace uitest
