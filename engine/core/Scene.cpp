/*
 * Keeps the registered scene builders, the loaded scenes and the queue of loads and unloads in a
 * single function-local state. Asynchronous requests join the queue and are carried out by
 * ProcessPending, while LoadScene does the same work at once; both go through Build and UnloadNow.
 * While a builder runs, its scene is recorded as the one being built, so new root objects land
 * there instead of in the active scene. Scene pointers stay valid until the scene is unloaded,
 * because the list owns scenes through unique_ptr.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ObjectRegistry.hpp"

namespace engine {
namespace {

struct PendingOp {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadSceneMode mode;
    // An unload names its scene by handle, not by pointer, so a scene that is gone when the queue
    // runs is simply not found. Loads leave it 0.
    int handle = 0;
    std::shared_ptr<AsyncOperation> op;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::map<std::string, std::vector<SceneManager::Builder>, std::less<>> extensions;
    SceneManager::Entry entry;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    std::vector<PendingOp> pending;
    Scene* active = nullptr;
    // Set while a builder runs and null otherwise; SceneForNewRoot prefers it to the active scene.
    Scene* building = nullptr;
    int nextHandle = 1;
};

SceneState& State() {
    static SceneState state;
    return state;
}

}  // namespace

// A friend of Scene, which lets the file-local code create one with its private name and handle
// filled in.
struct SceneAccess {
    static std::unique_ptr<Scene> Make(std::string name, int handle) {
        auto scene = std::make_unique<Scene>();
        scene->name_ = std::move(name);
        scene->handle_ = handle;
        return scene;
    }
};

Scene::Scene() = default;
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& r : roots_)
        if (!r->IsDestroyed()) roots.push_back(r.get());
    return roots;
}

// For "A/B/C" the head is "A" and Transform::Find gets "B/C". Without a slash the whole path is
// the head. When several roots share the name, a root that lacks the rest of the path is passed
// over and the next is tried.
GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != head || r->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void SceneManager::Register(std::string name, Builder builder) {
    State().builders[std::move(name)] = std::move(builder);
}

void SceneManager::Extend(std::string name, Builder extension) {
    State().extensions[std::move(name)].push_back(std::move(extension));
}

void SceneManager::SetEntry(Entry entry) {
    State().entry = std::move(entry);
}

const SceneManager::Entry& SceneManager::GetEntry() {
    return State().entry;
}

bool SceneManager::IsRegistered(std::string_view name) {
    return State().builders.find(name) != State().builders.end();
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (auto& [name, builder] : State().builders) names.push_back(name);
    return names;
}

namespace {

// Makes the scene, runs its builder and then its extensions. The caller sets loaded_ and the
// active scene and raises sceneLoaded. An unregistered name gives null before anything is created.
Scene* Build(const std::string& name, int handle) {
    auto& s = State();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) return nullptr;
    s.scenes.push_back(SceneAccess::Make(name, handle));
    Scene* scene = s.scenes.back().get();
    // Saved and restored rather than cleared, so a builder that loads another scene gets its own
    // scene back as the target for later roots.
    Scene* outer = s.building;
    s.building = scene;
    {
        ConstructionScope scope;
        // Runs a copy, because the builder may register the same name again and replace the stored
        // function while it is executing.
        auto builder = it->second;
        builder(*scene);
        if (auto ext = s.extensions.find(name); ext != s.extensions.end()) {
            // Copied for the same reason: an Extend call from inside an extension could reallocate
            // the vector being walked.
            auto extensions = ext->second;
            for (auto& extend : extensions) extend(*scene);
        }
        // Restored before the scope closes, so code run by the scope's end no longer sees this
        // scene as the one being built.
        s.building = outer;
    }
    return scene;
}

// Objects are destroyed and flushed first, so sceneUnloaded handlers get a Scene that is still
// listed but whose former roots have been destroyed.
void UnloadNow(Scene& scene) {
    auto& s = State();
    for (auto* root : scene.GetRootGameObjects()) Destroy(*root);
    ObjectRegistry::FlushDestroyed();
    SceneManager::sceneUnloaded.Invoke(scene);
    // Looked up after the event, since a handler may have loaded or unloaded scenes and shifted
    // the positions.
    auto it =
        std::find_if(s.scenes.begin(), s.scenes.end(), [&](auto& p) { return p.get() == &scene; });
    if (it == s.scenes.end()) return;
    // Holds the scene until the function returns, past its removal from the list. If it was
    // active, the oldest remaining scene takes over, or none.
    auto owned = std::move(*it);
    s.scenes.erase(it);
    if (s.active == &scene) s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
}

}  // namespace

// An unknown name is reported here and returns null, so callers must check before using the
// operation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    State().pending.push_back({PendingOp::Kind::Load, std::move(name), mode, 0, op});
    return op;
}

Scene* SceneManager::LoadScene(std::string name, LoadSceneMode mode) {
    auto& s = State();
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // UnloadNow erases from the scene list, so the walk uses a copy of the pointers. The
        // persistent scene is not in that list and survives a Single load.
        std::vector<Scene*> old;
        for (auto& scene : s.scenes) old.push_back(scene.get());
        for (auto* scene : old) UnloadNow(*scene);
    }
    Scene* scene = Build(name, s.nextHandle++);
    scene->loaded_ = true;
    // An additive load becomes active only when no scene is active.
    if (!s.active || mode == LoadSceneMode::Single) s.active = scene;
    sceneLoaded.Invoke(*scene);
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto& s = State();
    for (auto& scene : s.scenes) {
        // Skipping scenes already marked lets two calls with the same name unload two scenes of
        // that name, and keeps one scene from being queued twice.
        if (scene->name() == name && scene->loaded_ && !scene->unloading_) {
            scene->unloading_ = true;
            auto op = std::make_shared<AsyncOperation>();
            s.pending.push_back({PendingOp::Kind::Unload, scene->name(), LoadSceneMode::Additive,
                                 scene->handle(), op});
            return op;
        }
    }
    Log::Warning("Scene to unload is not loaded: " + std::string(name));
    return nullptr;
}

void SceneManager::ProcessPending() {
    auto& s = State();
    // The queue is taken out first, so requests made by builders or event handlers wait for the
    // next call instead of changing the list being walked.
    auto ops = std::move(s.pending);
    s.pending.clear();
    for (auto& p : ops) {
        if (p.kind == PendingOp::Kind::Load) {
            if (p.mode == LoadSceneMode::Single) {
                std::vector<Scene*> old;
                for (auto& scene : s.scenes) old.push_back(scene.get());
                for (auto* scene : old) UnloadNow(*scene);
            }
            Scene* scene = Build(p.name, s.nextHandle++);
            scene->loaded_ = true;
            if (!s.active || p.mode == LoadSceneMode::Single) s.active = scene;
            p.op->progress = 1;
            // Marked done before sceneLoaded, so its handlers already see a finished operation;
            // completed follows after them.
            p.op->isDone = true;
            sceneLoaded.Invoke(*scene);
        } else if (Scene* scene = GetSceneByHandle(p.handle)) {
            UnloadNow(*scene);
            p.op->progress = 1;
            p.op->isDone = true;
        } else {
            // The scene has already gone, for example through a Single load earlier in this batch.
            // The operation still finishes and raises completed, but its progress stays 0.
            p.op->isDone = true;
        }
        p.op->completed.Invoke();
    }
}

Scene* SceneManager::GetActiveScene() {
    return State().active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // A scene whose builder is still running is refused too, because loaded_ is set after Build
    // returns.
    if (!scene || !scene->loaded_) return false;
    State().active = scene;
    return true;
}

int SceneManager::sceneCount() {
    return static_cast<int>(State().scenes.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& scenes = State().scenes;
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[index].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& scene : State().scenes)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByHandle(int handle) {
    for (auto& scene : State().scenes)
        if (scene->handle() == handle) return scene.get();
    return nullptr;
}

Scene& SceneManager::PersistentScene() {
    auto& s = State();
    if (!s.persistent) {
        // Handle 0 can't clash with a loaded scene, as nextHandle starts at 1. The scene is kept
        // outside the list, so the lookups and sceneCount don't see it.
        s.persistent = SceneAccess::Make("DontDestroyOnLoad", 0);
        s.persistent->loaded_ = true;
    }
    return *s.persistent;
}

// The scene being built comes first, then the active one.
Scene* SceneManager::SceneForNewRoot() {
    auto& s = State();
    if (s.building) return s.building;
    if (!s.active) {
        // Objects made outside any scene (tests, tools) get a scene of their own.
        s.scenes.push_back(SceneAccess::Make("Untitled", s.nextHandle++));
        s.active = s.scenes.back().get();
        s.active->loaded_ = true;
    }
    return s.active;
}

std::vector<std::unique_ptr<GameObject>>& SceneManager::RootList(Scene& scene) {
    return scene.roots_;
}

void SceneManager::DestroyAll() {
    auto& s = State();
    // Dropped requests are never marked done and don't raise completed.
    s.pending.clear();
    std::vector<Scene*> scenes;
    for (auto& scene : s.scenes) scenes.push_back(scene.get());
    for (auto* scene : scenes) UnloadNow(*scene);
    // The persistent scene loses its objects but stays allocated, so references from
    // PersistentScene remain valid.
    if (s.persistent) {
        for (auto* root : s.persistent->GetRootGameObjects()) Destroy(*root);
        ObjectRegistry::FlushDestroyed();
    }
    s.scenes.clear();
    s.active = nullptr;
}

// Kept apart from DestroyAll, which leaves builders, extensions and the entry in place for the
// next load.
void SceneManager::ForgetRegistrations() {
    State().builders.clear();
    State().extensions.clear();
    State().entry = {};
}

}  // namespace engine
