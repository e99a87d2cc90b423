/*
 * Covers loading, unloading and replacing scenes through SceneManager. The fixture registers two
 * builders by name; a load request returns an operation object, and a later frame runs the
 * builder, fires sceneLoaded and sets isDone. Tests therefore call Step between a request and its
 * checks. Handlers added to the scene events capture locals by reference, so the tests remove them
 * before they return.
 */
#include <gtest/gtest.h>

#include "CoreFixture.hpp"
#include "engine/core/Scene.hpp"

using engine::Component;
using engine::GameObject;
using engine::SceneManager;

namespace {

struct Marker : Component {
    int configured = 0;
    // Stays -1 until Awake runs, so the tests can tell "not woken" from "woken before the builder
    // set the field".
    int seenInAwake = -1;
    void Awake() override { seenInAwake = configured; }
};

class SceneTest : public CoreTest {
protected:
    void SetUp() override {
        // The base SetUp installs the manual clock, which has to be in place before any frame is
        // stepped.
        CoreTest::SetUp();
        SceneManager::Register("First", [](engine::Scene& scene) {
            auto& root = GameObject::Create("Root", scene);
            // The value is assigned after AddComponent returns, so it reaches Awake only if waking
            // is held back until the builder is done.
            root.AddComponent<Marker>().configured = 1;
            GameObject::Create("Child", &root.transform());
        });
        SceneManager::Register("Second", [](engine::Scene& scene) {
            GameObject::Create("Other", scene).AddComponent<Marker>().configured = 2;
        });
    }
};

}  // namespace

TEST_F(SceneTest, AdditiveLoadFinishesOnALaterFrameWithBuilderFieldsSeenInAwake) {
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded.Add({this, "loaded"},
                                  [&](engine::Scene& s) { loaded.push_back(s.name()); });
    auto op = SceneManager::LoadSceneAsync("First");
    ASSERT_TRUE(op);
    // Nothing has been built yet: the request itself neither creates objects nor counts as a
    // scene.
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::sceneCount(), 0);
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(loaded, (std::vector<std::string>{"First"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    auto* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<Marker>()->seenInAwake, 1);
    EXPECT_EQ(GameObject::Find("Root/Child")->Path(), "Root/Child");

    // Loads are additive, so this leaves two scenes, with the first one still active.
    SceneManager::LoadSceneAsync("Second");
    Step();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    SceneManager::sceneLoaded.Remove({this, "loaded"});
}

TEST_F(SceneTest, UnloadDestroysTheSceneObjectsButNotPersistentOnes) {
    SceneManager::LoadSceneAsync("First");
    Step();
    auto& keeper = GameObject::Create("Keeper");
    // The keeper was created while First was the active scene; this moves it to the persistent
    // scene, which sceneCount() does not include.
    engine::DontDestroyOnLoad(keeper);
    // A Ref rather than a pointer, so it can still be tested after the unload has freed the
    // object.
    engine::Ref<GameObject> root(GameObject::Find("Root"));
    std::string unloaded;
    SceneManager::sceneUnloaded.Add({this, "u"}, [&](engine::Scene& s) { unloaded = s.name(); });
    auto op = SceneManager::UnloadSceneAsync("First");
    ASSERT_TRUE(op);
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(unloaded, "First");
    EXPECT_FALSE(root);
    EXPECT_EQ(SceneManager::sceneCount(), 0);
    EXPECT_EQ(GameObject::Find("Keeper"), &keeper);
    EXPECT_EQ(keeper.scene(), &SceneManager::PersistentScene());
    SceneManager::sceneUnloaded.Remove({this, "u"});
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithoutCrashing) {
    // A null operation is the refusal, so callers with an uncertain name must test it before
    // reading isDone. The Step shows that nothing faulty was queued.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
    Step();
}

TEST_F(SceneTest, RoutinesWaitingOnALoadSeeItDone) {
    bool done = false;
    auto routine = [](bool* done) -> engine::Routine {
        auto op = SceneManager::LoadSceneAsync("Second");
        // The operation is captured by copy, so the condition keeps its own copy for as long as
        // the routine waits.
        auto loaded = [op] { return op->isDone; };
        co_await engine::WaitUntil{loaded};
        *done = GameObject::Find("Other") != nullptr;
    };
    engine::StartRoutine(routine(&done));
    // Two frames allow for the load finishing after the condition was already tested in the first
    // one.
    Step();
    Step();
    EXPECT_TRUE(done);
}

TEST_F(SceneTest, ReplacingTheSceneFromAnUpdateSkipsTheFreedComponents) {
    std::vector<std::string> log;
    SceneManager::Register("Switcher", [&log](engine::Scene& scene) {
        struct Switch : Component {
            // Requests the replacement while the engine is in the middle of updating this very
            // scene.
            void Update() override { SceneManager::LoadScene("First"); }
        };
        GameObject::Create("Switch", scene).AddComponent<Switch>();
        // Created after the switcher, so its update would come next in the same frame. It must be
        // skipped, as its scene is on its way out.
        GameObject::Create("After", scene).AddComponent<Journal>(&log);
    });
    SceneManager::LoadScene("Switcher");
    Step();
    // A single Step is enough for the replacement to be complete.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Update"), 0);
}
