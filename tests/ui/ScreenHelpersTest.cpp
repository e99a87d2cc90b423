/*
 * Exercises small screen helpers: haptics, delayed and one-shot object changes, random texts,
 * selection by key, pointer relays, field access by name and a registry of types. The usual
 * pattern is to add a component to an object, point it at its target, and drive it by a direct
 * call, by simulated input or by running the manual loop. Results are read back from the target,
 * from a journal that listeners fill, or from the captured log. The type registry test needs no
 * fixture, since it depends on static registrations alone.
 */
#include <algorithm>

#include "UiFixture.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/JavaBridge.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Text.hpp"
#include "ui/CustomUIButton.hpp"
#include "ui/FloatProgressCounter.hpp"
#include "ui/InputsSelecting.hpp"
#include "ui/ReferencedProperty.hpp"
#include "ui/ReflectionHelpers.hpp"
#include "ui/ScreenHelpers.hpp"

namespace uitest {
namespace {

using namespace Project::Utilities;

TEST_F(UiTest, HapticFeedbackGoesThroughTheCurrentActivitysView) {
    engine::Haptics::ClearCalls();
    EXPECT_TRUE(MobileVibrator::HapticFeedback());
    ASSERT_EQ(engine::Haptics::Calls().size(), 1u);
    EXPECT_EQ(engine::Haptics::Calls()[0].kind, engine::HapticCall::Kind::Feedback);
    // The expected value is read through the same bridge class that the helper depends on, so the
    // test does not hard-code the platform's number.
    EXPECT_EQ(engine::Haptics::Calls()[0].feedback,
              engine::JavaBridge::GetStatic(MobileVibrator::HapticConstantsClass, "VIRTUAL_KEY")
                  .value.AsInt());

    // Without the constants class the lookup has nothing to read. The helper then returns false,
    // logs a warning and sends no feedback, so the call count stays at 1.
    engine::JavaBridge::UnregisterClass(MobileVibrator::HapticConstantsClass);
    EXPECT_FALSE(MobileVibrator::HapticFeedback());
    EXPECT_TRUE(logs.Contains("HapticFeedback: ", engine::LogLevel::Warning));
    EXPECT_EQ(engine::Haptics::Calls().size(), 1u);
}

TEST_F(UiTest, OneShotObjectHelpers) {
    auto& button = engine::ui::MakeButton(root(), "Continue", UiRect::Centered({}, {100, 50}));
    button.gameObject().SetActive(false);
    auto& delayer = engine::GameObject::Create("Delayer").AddComponent<ButtonApearDelayer>();
    delayer.button = &button.gameObject();
    delayer.delay = 1;
    // 0.9 seconds fall short of the delay of 1, and the 0.2 that follow make 1.1. The button must
    // therefore stay hidden for the first check and be visible for the second.
    loop->RunFor(0.9);
    EXPECT_FALSE(button.gameObject().activeSelf());
    loop->RunFor(0.2);
    EXPECT_TRUE(button.gameObject().activeSelf());

    auto& enabler = engine::GameObject::Create("Multitouch").AddComponent<MultitouchEnabler>();
    enabler.multitouchEnabled = false;
    // The reference turns false once its object is destroyed. That makes it possible to see, after
    // one frame, that the enabler has applied its setting and removed its own object.
    engine::Ref<engine::GameObject> removed(&enabler.gameObject());
    Step();
    EXPECT_FALSE(MultitouchEnabler::MultiTouchEnabled());
    EXPECT_FALSE(removed);

    auto& text = engine::ui::MakeText(root(), "Title", UiRect::Fill(), "");
    auto& changer = text.gameObject().AddComponent<TextChanger>();
    // The label shows the text in upper case; digits and punctuation pass through unchanged.
    changer.ChangeText("You win 100 kcal!");
    EXPECT_EQ(text.text, "YOU WIN 100 KCAL!");

    auto& scaler = engine::GameObject::Create("Scaler").AddComponent<ObjectScaler>();
    scaler.objectToScale = &text.transform();
    scaler.xScale = 2;
    scaler.yScale = 3;
    // The scale is built from the x and y factors, and z comes out as 1.
    scaler.SetScale();
    EXPECT_EQ(text.transform().localScale(), (engine::Vec3{2, 3, 1}));

    auto& spawner = engine::GameObject::Create("Spawner").AddComponent<ObjectSpawner>();
    spawner.parent = &root();
    // The spawner hands its parent to the factory, which creates the object beneath it. As the
    // parent is the canvas transform, the new object reports the canvas object as its own parent.
    spawner.original = [](engine::Transform* parent) -> engine::GameObject& {
        return engine::GameObject::Create("Spawned", parent);
    };
    auto* spawned = spawner.SpawnObject();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->parent(), &canvas->gameObject());
    auto& destroyer = spawner.gameObject().AddComponent<ObjectDestroyer>();
    destroyer.DestroyObject(spawned);
    // The destroyed state is visible right after the call, with no frame in between.
    EXPECT_TRUE(spawned->IsDestroyed());

    auto& invoker = engine::GameObject::Create("Toolkit").AddComponent<ToolkitClickInvoker>();
    int clicks = 0;
    invoker.click.Add([&] { ++clicks; });
    invoker.clickToolkit2d();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, EnableDisableEventsRotatorAndParticleTimer) {
    auto& object = engine::GameObject::Create("Spinner");
    auto& events = object.AddComponent<EventsInvokerOnEnableDisable>();
    std::vector<std::string> journal;
    events.onEnable.Add([&] { journal.push_back("enable"); });
    events.onDisable.Add([&] { journal.push_back("disable"); });
    // The object starts out active, so the first change the listeners see is the disable, followed
    // by the enable.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"disable", "enable"}));
    events.onDisable.RemoveAll();  // the journal goes before the objects do

    auto& rotator = object.AddComponent<SimpleRotator>();
    loop->RunFor(1.0);
    // The rotation runs at -10 a second with 60 frames to the second, and one frame is left out of
    // the count. If Frames() reads 61, the expected value is -10 * 60 / 60 = -10. The tolerance of
    // 0.2 covers a little more than one frame's turn of 10 / 60, about 0.17.
    EXPECT_NEAR(object.transform().localRotation(), -10 * (loop->Frames() - 1) / 60.f, 0.2);
    rotator.SetEnabled(false);

    // Stands in for a particle effect and counts its stops. It is not passed to the killer, which
    // has to find it through the object they share.
    struct Sparks : engine::Component, IParticleEffect {
        int stops = 0;
        void Stop() override { ++stops; }
    };
    auto& sparks = object.AddComponent<Sparks>();
    auto& killer = object.AddComponent<TimerKiller>();
    // 0.4 seconds leave the effect running, and 0.6 are past the limit of 0.5, so it is stopped
    // once. The further second shows that the countdown does not repeat.
    killer.SetTime(0.5f);
    loop->RunFor(0.4);
    EXPECT_EQ(sparks.stops, 0);
    loop->RunFor(0.2);
    EXPECT_EQ(sparks.stops, 1);
    loop->RunFor(1);
    EXPECT_EQ(sparks.stops, 1);
    EXPECT_FALSE(killer.IsCounting());
}

TEST_F(UiTest, ThesesGeneratorPicksOneOfItsTexts) {
    auto& generator = engine::GameObject::Create("Tips").AddComponent<ThesesGenerator>();
    // With no texts to choose from, the answer is an empty string, not a failure.
    EXPECT_EQ(generator.GetRandomThesis(), "");
    generator.theses = {"Drink water", "Stretch", "Sleep well"};
    const std::vector<std::string> all = generator.theses;
    // The pick is random, so the test checks that ten draws belong to the list and does not expect
    // a particular text or order.
    for (int i = 0; i < 10; ++i) {
        const std::string thesis = generator.GetRandomThesis();
        EXPECT_NE(std::find(all.begin(), all.end(), thesis), all.end());
    }
}

TEST_F(UiTest, SubmitMovesTheSelectionRightThenDown) {
    // A and B share the upper row and C lies straight below A. The fourth button stands to the
    // right of B but is not interactable, so the selection has to pass it over.
    auto& a = engine::ui::MakeButton(root(), "A", UiRect::Centered({-100, 100}, {80, 40}));
    auto& b = engine::ui::MakeButton(root(), "B", UiRect::Centered({100, 100}, {80, 40}));
    auto& c = engine::ui::MakeButton(root(), "C", UiRect::Centered({-100, -100}, {80, 40}));
    auto& locked = engine::ui::MakeButton(root(), "Locked", UiRect::Centered({300, 100}, {80, 40}));
    locked.interactable = false;
    engine::GameObject::Create("Selecting").AddComponent<InputsSelecting>();
    PressKey(engine::KeyCode::Return);  // nothing selected: nothing happens
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

    events->SetSelectedGameObject(&a.gameObject());
    PressKey(engine::KeyCode::Return);
    EXPECT_EQ(events->currentSelectedGameObject(), &b.gameObject());
    // The locked button is the only one to the right of B. The move to the right therefore finds
    // no target and falls back to the one below, which leads to C, 200 lower and to the left.
    PressKey(engine::KeyCode::Return);
    EXPECT_EQ(events->currentSelectedGameObject(), &c.gameObject());
    PressKey(engine::KeyCode::Return);  // C: B lies up and right, nothing below
    EXPECT_EQ(events->currentSelectedGameObject(), &b.gameObject());
}

TEST_F(UiTest, PointerRelaysPassEveryEventOnThroughTheDispatcher) {
    auto& panel = engine::ui::MakePanel(root(), "Pad", UiRect::Centered({}, {200, 200}));
    auto& relay = panel.gameObject().AddComponent<CustomUIButton>();
    std::vector<std::string> journal;
    relay.onPointerDown.Add([&] { journal.push_back("down"); });
    relay.onPointerUp.Add([&] { journal.push_back("up"); });
    relay.onPointerClick.Add([&] { journal.push_back("click"); });
    relay.onBeginDrag.Add([&] { journal.push_back("begin drag"); });
    relay.onEndDrag.Add([&] { journal.push_back("end drag"); });
    // One click reaches the relay as three events, and their order is part of the check.
    Click(panel.gameObject());
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "up", "click"}));
    journal.clear();
    // The checks fix the first entry, the last entry and the presence of a drag start. Where the
    // other events fall in between is left open.
    engine::SimulatedInput::Drag(panel.gameObject(), {400, 480});
    RunInput();
    EXPECT_EQ(journal.front(), "down");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "begin drag"), journal.end());
    EXPECT_EQ(journal.back(), "end drag");

    auto& other = engine::ui::MakePanel(root(), "Other", UiRect::Centered({0, 300}, {100, 100}));
    auto& button = other.gameObject().AddComponent<GamePrototype::Utilities::Button>();
    journal.clear();
    // This callback receives the button and the pointer data, and it runs before the
    // onPointerClick actions. The journal line also shows that pointerPress is already set when
    // the callback is called.
    button.onPointerClickCallback = [&](GamePrototype::Utilities::Button& b,
                                        engine::PointerEventData& data) {
        journal.push_back(b.name() + " callback " + (data.pointerPress ? "pressed" : "-"));
    };
    button.onPointerClick.Add([&] { journal.push_back("actions"); });
    Click(other.gameObject());
    EXPECT_EQ(journal, (std::vector<std::string>{"Other callback pressed", "actions"}));
    // No camera was made in this test, but the fixture did make an input dispatcher, so the log
    // must hold the first message and not the second.
    EXPECT_TRUE(logs.Contains("no camera to raycast from"));
    EXPECT_FALSE(logs.Contains("no input dispatcher"));
}

TEST_F(UiTest, TheGamePrototypeButtonTakesTheMainCamera) {
    auto& camera = engine::ui::MakeCamera();
    auto& panel = engine::ui::MakePanel(root(), "Pad", UiRect::Centered({}, {200, 200}));
    auto& button = panel.gameObject().AddComponent<GamePrototype::Utilities::Button>();
    // The dispatcher goes before the button has lived through a frame, so the button's setup
    // during Step finds none and logs it. It must still pick up the main camera.
    engine::Destroy(*events);
    Step();
    EXPECT_EQ(button.raycastingCamera, &camera);
    EXPECT_TRUE(logs.Contains("no input dispatcher"));
}

TEST_F(UiTest, ReferencedPropertyReadsAndWritesRegisteredFieldsByName) {
    using Progress::ProgressComponent;
    // A property reaches a field by its name, and this registration is what ties the name to the
    // member for float values.
    ReferencedProperty<float>::Register<ProgressComponent>("progress",
                                                           &ProgressComponent::progress);
    auto& progress = engine::GameObject::Create("Coin").AddComponent<ProgressComponent>();
    ReferencedProperty<float> property(&progress, "progress");
    EXPECT_TRUE(property.Set(2.5f));
    EXPECT_EQ(progress.progress, 2.5f);
    EXPECT_EQ(property.Get(), 2.5f);

    // A name that was not registered reads as no value and refuses a write, without an exception.
    ReferencedProperty<float> unknown(&progress, "weight");
    EXPECT_EQ(unknown.Get(), std::nullopt);
    EXPECT_FALSE(unknown.Set(1));
    // The name alone is not enough: the field was registered for float, so an int property of the
    // same name is not valid.
    ReferencedProperty<int> otherType(&progress, "progress");
    EXPECT_FALSE(otherType.IsValid());
    ReferencedProperty<float> none;
    EXPECT_EQ(none.Get(), std::nullopt);
    // The property outlives its component and has to notice that. Set then returns false and Get
    // has no value, although both worked before.
    engine::Destroy(progress.gameObject());
    EXPECT_FALSE(property.Set(1));
    EXPECT_EQ(property.Get(), std::nullopt);
}

// Root of a small type tree for the registry test. Tip and Banner derive from it, SlotsTip and
// GymTip derive from Tip, and Unrelated stands outside the tree.
struct ITip {
    virtual ~ITip() = default;
};
struct Tip : ITip {};
struct SlotsTip : Tip {
    // The registration is a static member, so it happens during static initialisation and the test
    // need not call anything. It names just the direct base, Tip, and not ITip.
    static inline ReflectionHelpers::Registration<SlotsTip, Tip> registration{"SlotsTip"};
};
struct GymTip : Tip {
    static inline ReflectionHelpers::Registration<GymTip, Tip> registration{"GymTip"};
};
struct Banner : ITip {};
struct Unrelated {};
// This link from Tip to ITip is what joins SlotsTip and GymTip to ITip, because their own
// registrations stop at Tip.
static ReflectionHelpers::Registration<Tip, ITip> tipRegistration{"Tip"};
static ReflectionHelpers::Registration<Banner, ITip> bannerRegistration{"Banner"};
static ReflectionHelpers::Registration<Unrelated> unrelatedRegistration{"Unrelated"};

// Sorts the names so that the comparison does not depend on the order in which the types were
// registered.
std::vector<std::string> Names(const std::vector<TypeRecord>& records) {
    std::vector<std::string> names;
    for (const auto& r : records) names.push_back(r.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReflectionHelpersTest, ListsTheRegisteredTypesDerivedFromATypeOrInterface) {
    EXPECT_EQ(Names(ReflectionHelpers::GetDerivedTypes<Tip>()),
              (std::vector<std::string>{"GymTip", "SlotsTip"}));
    EXPECT_EQ(Names(ReflectionHelpers::GetTypesImplementing<ITip>()),
              (std::vector<std::string>{"Banner", "GymTip", "SlotsTip", "Tip"}));
    // A type does not count as derived from itself, so a leaf such as SlotsTip gives an empty
    // list. For the same reason Tip is absent from its own list above.
    EXPECT_TRUE(ReflectionHelpers::GetDerivedTypes<SlotsTip>().empty());
    EXPECT_TRUE(ReflectionHelpers::GetDerivedTypes<Unrelated>().empty());
    // SlotsTip gets to ITip in two steps, by way of Tip, so the check has to follow the chain
    // beyond the direct base.
    EXPECT_TRUE(ReflectionHelpers::Derives(typeid(SlotsTip), typeid(ITip)));
    EXPECT_FALSE(ReflectionHelpers::Derives(typeid(Unrelated), typeid(ITip)));
}

TEST_F(UiTest, HelpersWithMissingOrDestroyedTargetsDoNothing) {
    auto& object = engine::GameObject::Create("Helpers");
    auto& scaler = object.AddComponent<ObjectScaler>();
    // First the helpers run with no target set. They must return quietly, and the spawner, which
    // has no factory yet, answers with null.
    scaler.SetScale();
    auto& spawner = object.AddComponent<ObjectSpawner>();
    EXPECT_EQ(spawner.SpawnObject(), nullptr);
    object.AddComponent<ObjectDestroyer>().DestroyObject(nullptr);
    object.AddComponent<TextChanger>().ChangeText("no label");
    object.AddComponent<TimerKiller>().SetTime(0);
    // From here the helpers get a real target that is destroyed before they use it, so they are
    // left holding pointers to a dead object.
    auto& gone = engine::GameObject::Create("Gone");
    auto& delayer = object.AddComponent<ButtonApearDelayer>();
    delayer.button = &gone;
    delayer.delay = 0.1f;
    scaler.objectToScale = &gone.transform();
    spawner.parent = &gone.transform();
    spawner.original = [](engine::Transform* parent) -> engine::GameObject& {
        return engine::GameObject::Create("Spawned", parent);
    };
    engine::Destroy(gone);
    scaler.SetScale();
    auto* spawned = spawner.SpawnObject();
    ASSERT_NE(spawned, nullptr);
    // The factory still runs, but the dead parent is not passed on, so the new object ends up
    // without one.
    EXPECT_EQ(spawned->parent(), nullptr);
    // 0.3 seconds run past the delayer's 0.1, so it comes due while its button is already
    // destroyed. Getting through these frames without a crash is the result being tested.
    loop->RunFor(0.3);
    SUCCEED();
}

}  // namespace
}  // namespace uitest
