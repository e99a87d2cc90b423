/*
 * Drives game objects and their components through frames and checks which lifecycle calls arrive,
 * and when. Journal components write each call into the fixture's log or logB, and Step advances
 * the manual clock and runs one frame. An entry that is there before the next Step was written at
 * once, while one that shows up only after it was left to the frame. Later tests use the same
 * stepping for references, the transform tree, prefabs, delayed calls and lookups by type. Objects
 * a test leaves behind go when TearDown resets the runtime.
 */
#include <gtest/gtest.h>

#include "CoreFixture.hpp"
#include "engine/core/Scene.hpp"

using engine::Component;
using engine::GameObject;
using engine::Ref;
using Log = std::vector<std::string>;

TEST_F(CoreTest, LifecycleRunsInOrderOverFrames) {
    auto& go = GameObject::Create("A");
    go.AddComponent<Journal>(&log);
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
    Step();
    Step();
    // Start appears once over two frames: the first adds Start, Update and LateUpdate, the second
    // just Update and LateUpdate.
    EXPECT_EQ(log,
              (Log{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate"}));
    go.SetActive(false);
    // Destroy only marks the object here, so the last entry stays OnDisable until the next Step
    // writes OnDestroy.
    engine::Destroy(go);
    EXPECT_EQ(log.back(), "OnDisable");
    Step();
    EXPECT_EQ(log.back(), "OnDestroy");
}

TEST_F(CoreTest, ObjectMadeInactiveWaitsForActivationToAwake) {
    auto& parent = GameObject::Create("P");
    parent.SetActive(false);
    // The child's own active flag is never touched; an inactive parent is enough to hold back its
    // Awake.
    auto& child = GameObject::Create("C", &parent.transform());
    child.AddComponent<Journal>(&log);
    Step();
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
    Step();
    EXPECT_EQ(log, (Log{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

namespace {
// Activates a sleeping object during its own Update, like a button revealing a panel.
class Activator : public Component {
public:
    GameObject* target = nullptr;
    void Update() override {
        // The activeSelf check limits the activation to the first frame, and a null target makes
        // Update do nothing.
        if (target && !target->activeSelf()) target->SetActive(true);
    }
};

// Adds a second component from inside its own Awake, with an entry on either side, so the log
// shows whether the inner Awake ran within that call or after it.
class AddsInAwake : public Component {
public:
    explicit AddsInAwake(Log* log) : log_(log) {}
    void Awake() override {
        log_->push_back("outer Awake");
        gameObject().AddComponent<Journal>(log_, "inner");
        log_->push_back("outer Awake end");
    }

private:
    Log* log_;
};
}  // namespace

TEST_F(CoreTest, ObjectActivatedMidFrameGetsStartBeforeItsFirstUpdate) {
    auto& sleeper = GameObject::Create("Sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<Journal>(&log);
    auto& activator = GameObject::Create("Activator");
    activator.AddComponent<Activator>().target = &sleeper;
    // The activation happens during Update, so the sleeper wakes in this frame but gets neither
    // Start nor LateUpdate until the next one.
    Step();
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
    Step();
    EXPECT_EQ(log, (Log{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(CoreTest, ComponentAddedInAwakeIsAwokenAtOnce) {
    GameObject::Create("A").AddComponent<AddsInAwake>(&log);
    EXPECT_EQ(log, (Log{"outer Awake", "inner:Awake", "inner:OnEnable", "outer Awake end"}));
}

TEST_F(CoreTest, DisablingAComponentSkipsItsUpdateButNotItsObject) {
    auto& go = GameObject::Create("A");
    auto& first = go.AddComponent<Journal>(&log);
    go.AddComponent<Journal>(&logB);
    // Disabled before its first frame, the component gets OnDisable at once and then no Start
    // either, while the second journal on the same object runs its full frame.
    first.SetEnabled(false);
    Step();
    EXPECT_EQ(log, (Log{"Awake", "OnEnable", "OnDisable"}));
    EXPECT_EQ(logB.back(), "LateUpdate");
    first.SetEnabled(true);
    EXPECT_EQ(log.back(), "OnEnable");
}

TEST_F(CoreTest, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
    auto& parent = GameObject::Create("P");
    auto& child = GameObject::Create("C", &parent.transform());
    auto& journal = child.AddComponent<Journal>(&log, "child");
    Ref<GameObject> parentRef(parent);
    Ref<Journal> journalRef(journal);
    // The mark reaches the children and their components at once, but the memory stays valid until
    // the frame ends. After the Step below, parent, child and journal dangle, and only the Refs
    // may still be asked.
    engine::Destroy(parent);
    EXPECT_TRUE(parent.IsDestroyed());
    EXPECT_TRUE(journal.IsDestroyed());
    EXPECT_EQ(child.name(), "C");  // still valid this frame
    EXPECT_TRUE(parentRef);
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(journalRef);
    EXPECT_EQ(log.back(), "child:OnDestroy");
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->rootCount(), 0);
}

TEST_F(CoreTest, DestroyedObjectGetsNoMoreUpdatesInItsLastFrame) {
    auto& killer = GameObject::Create("Killer");
    auto& victim = GameObject::Create("Victim");
    victim.AddComponent<Journal>(&log);
    Step();
    // The victim has already started, so from here the log holds just what the killing frame adds.
    log.clear();
    struct Kill : Component {
        GameObject* target;
        void Update() override { engine::Destroy(*target); }
    };
    // The target must be set before the next Step, since Update dereferences it without a check.
    killer.AddComponent<Kill>().target = &victim;
    Step();  // Kill starts and updates in this frame, before the victim's Update
    EXPECT_EQ(log, (Log{"OnDisable", "OnDestroy"}));
}

TEST_F(CoreTest, RefSurvivesSlotReuse) {
    auto& a = GameObject::Create("A");
    Ref<GameObject> ref(a);
    engine::Destroy(a);
    Step();
    auto& b = GameObject::Create("B");  // may take the freed slot
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(CoreTest, TransformHierarchyKeepsSiblingOrderAndWorldPosition) {
    auto& root = GameObject::Create("Root");
    root.transform().SetLocalPosition({10, 0});
    root.transform().SetLocalScale({2, 2, 1});
    auto& a = GameObject::Create("A", &root.transform());
    auto& b = GameObject::Create("B", &root.transform());
    auto& c = GameObject::Create("C", &root.transform());
    // The order A, B, C becomes C, A, B; moving B to the front then gives B, C, A.
    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(root.transform().GetChild(0), &c.transform());
    EXPECT_EQ(root.transform().GetChild(1), &a.transform());
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(b.transform().GetSiblingIndex(), 0);

    a.transform().SetLocalPosition({5, 1});
    // World position is the parent's position plus its scale times the local one: x = 10 + 2 * 5 =
    // 20, y = 0 + 2 * 1 = 2.
    EXPECT_FLOAT_EQ(a.transform().position().x, 20);
    EXPECT_FLOAT_EQ(a.transform().position().y, 2);

    // True keeps the world placement, so without a parent A's local scale must take over the
    // root's factor and go from 1 to 2.
    a.transform().SetParent(nullptr, true);
    EXPECT_FLOAT_EQ(a.transform().position().x, 20);
    EXPECT_FLOAT_EQ(a.transform().localScale().x, 2);
    EXPECT_EQ(root.transform().childCount(), 2);
    EXPECT_EQ(GameObject::Find("Root/C"), &c);
    EXPECT_EQ(root.transform().Find("B"), &b.transform());
}

TEST_F(CoreTest, ReparentingUnderInactiveParentDisables) {
    auto& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    auto& go = GameObject::Create("Go");
    go.AddComponent<Journal>(&log);
    // Reparenting alone brings OnDisable, without a frame and without a change to the object's own
    // flag.
    go.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(go.activeInHierarchy());
    EXPECT_EQ(log.back(), "OnDisable");
}

TEST_F(CoreTest, PrefabFieldsAreSetBeforeAwake) {
    struct Row : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    engine::Prefab prefab = [](engine::Transform* parent) -> GameObject& {
        auto& go = GameObject::Create("Row", parent);
        // The value is set after AddComponent has returned, so Instantiate has to hold Awake back
        // until the prefab function is done. An early Awake would record 0, and none at all would
        // leave -1.
        go.AddComponent<Row>().value = 7;
        return go;
    };
    auto& list = GameObject::Create("List");
    auto& row = engine::Instantiate(prefab, &list.transform());
    EXPECT_EQ(row.GetComponent<Row>()->seenInAwake, 7);
    EXPECT_EQ(row.transform().parent(), &list.transform());
}

TEST_F(CoreTest, DelayedCallRunsOnceOnGameTimeAndDiesWithItsOwner) {
    int calls = 0;
    auto& go = GameObject::Create("A");
    auto& c = go.AddComponent<Journal>(&log);
    c.Invoke([&] { ++calls; }, 0.5, "Ping");
    EXPECT_TRUE(c.IsInvoking("Ping"));
    // After 0.4 s the 0.5 s delay is still running, 0.2 s more passes it, and a further second
    // shows that the call does not repeat.
    RunFor(0.4);
    EXPECT_EQ(calls, 0);
    RunFor(0.2);
    EXPECT_EQ(calls, 1);
    RunFor(1);
    EXPECT_EQ(calls, 1);

    // The owner is destroyed before this call is due, so the count stays at 1.
    c.Invoke([&] { ++calls; }, 0.1);
    engine::Destroy(go);
    RunFor(0.5);
    EXPECT_EQ(calls, 1);
}

// Lookups by type are kept per object; each answer must still be what a scan
// of the live components gives, through adds, destroys and their flush.
TEST_F(CoreTest, ComponentLookupsFollowAddsAndDestroys) {
    struct Shape : Component {};
    struct Box : Shape {};
    struct Circle : Shape {};
    struct Audible {
        virtual ~Audible() = default;
    };
    struct Speaker : Component, Audible {};
    auto& go = GameObject::Create("A");

    EXPECT_EQ(go.GetComponent<Shape>(), nullptr);  // a miss is kept too ...
    auto& box = go.AddComponent<Box>();
    EXPECT_EQ(go.GetComponent<Shape>(), &box);  // ... and forgotten by an add
    EXPECT_EQ(go.GetComponent<Box>(), &box);
    EXPECT_EQ(go.GetComponent<Circle>(), nullptr);
    EXPECT_EQ(go.GetComponent<engine::Transform>(), &go.transform());

    auto& circle = go.AddComponent<Circle>();
    auto& speaker = go.AddComponent<Speaker>();
    EXPECT_EQ(go.GetComponents<Shape>(), (std::vector<Shape*>{&box, &circle}));
    // Audible does not derive from Component, so the lookup must return the Audible part of the
    // speaker, whose address may differ from that of the component.
    EXPECT_EQ(go.GetComponent<Audible>(), static_cast<Audible*>(&speaker));
    // The transform is a component too and comes before the added ones.
    EXPECT_EQ(go.GetComponent<Component>(), &go.transform());

    engine::Destroy(box);  // gone from lookups at once, gone from the list at the flush
    EXPECT_EQ(go.GetComponent<Shape>(), &circle);
    EXPECT_EQ(go.GetComponents<Shape>(), (std::vector<Shape*>{&circle}));
    Step();
    EXPECT_EQ(go.GetComponent<Shape>(), &circle);
    EXPECT_EQ(go.GetComponent<Box>(), nullptr);

    // The new box comes after the circle, because the first box lost its place in the list at the
    // flush.
    auto& second = go.AddComponent<Box>();
    EXPECT_EQ(go.GetComponent<Box>(), &second);
    EXPECT_EQ(go.GetComponents<Shape>(), (std::vector<Shape*>{&circle, &second}));
    int visited = 0;
    EXPECT_TRUE(go.VisitComponents<Shape>([&](Component& c, Shape& s) {
        EXPECT_EQ(static_cast<Component*>(&s), &c);
        // The visitor returns false for the circle and true for the second box, and that true is
        // what VisitComponents hands back.
        return ++visited == 2;
    }));

    // No Step follows: the added components vanish from lookups at once, while the transform can
    // still be found.
    engine::Destroy(go);
    EXPECT_EQ(go.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(go.GetComponent<Audible>(), nullptr);
    EXPECT_EQ(go.GetComponent<engine::Transform>(), &go.transform());
}
