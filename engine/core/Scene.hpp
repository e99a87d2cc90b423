#pragma once
// Scene and SceneManager: named sets of root objects, loaded additively.
//
// A scene is made by its builder, a function registered under the scene's
// name. LoadSceneAsync queues the load; the next frame runs the builder (Awake
// and OnEnable after it returns), marks the operation done and raises
// sceneLoaded. UnloadSceneAsync likewise destroys the scene's objects on the
// next frame and raises sceneUnloaded. The persistent scene holds the objects
// moved there by DontDestroyOnLoad; it is not counted among the loaded scenes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"

namespace engine {

class GameObject;

class Scene {
public:
    Scene();
    ~Scene();
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    GameObject* Find(std::string_view path) const;  // "Root/Child" from this scene's roots
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class ObjectRegistry;
    friend struct SceneAccess;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    Event<> completed;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredNames();
    // Adds to a scene built by another folder: extensions run after the
    // scene's builder, in the order added, each time the scene is built. A
    // later folder fills an earlier one's scene this way without the earlier
    // one knowing it.
    static void Extend(std::string name, Builder extension);

    // The start-up: the scene the program opens when it is told none, and the
    // builder of the objects that survive scene changes, run once before it.
    // Set by the folder that owns the start-up; empty until then.
    struct Entry {
        std::string startScene;
        std::function<void()> buildPersistentRoot;
    };
    static void SetEntry(Entry entry);
    static const Entry& GetEntry();

    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string name, LoadSceneMode mode = LoadSceneMode::Additive);
    // Builds the scene now (Single mode unloads the others first).
    static Scene* LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByHandle(int handle);
    static Scene& PersistentScene();

    static inline Event<Scene&> sceneLoaded;
    static inline Event<Scene&> sceneUnloaded;

    // Runtime: step 3 of the frame, and the final teardown.
    static void ProcessPending();
    static void DestroyAll();
    static void ForgetRegistrations();

    // Engine-internal: where a root object goes, and the list that owns it.
    static Scene* SceneForNewRoot();
    static std::vector<std::unique_ptr<GameObject>>& RootList(Scene& scene);
};

}  // namespace engine
