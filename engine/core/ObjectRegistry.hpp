#pragma once
// ObjectRegistry: engine-internal bookkeeping behind GameObject and the
// Runtime — deferred destruction, deferred activation while something is
// being built, delayed calls, and the frame passes over all components.
// It alone holds that state; GameObject, Component and Transform reach it
// through these calls. Game code never uses it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

class ObjectRegistry {
public:
    static void Activate(Component& component);
    // Now, or when the outermost construction scope ends.
    static void ActivateWhenBuilt(Component& component);
    static void Deactivate(Component& component);
    static void MarkDestroyed(GameObject& object);
    static void MarkComponentDestroyed(Component& component);
    static void FlushDestroyed();
    static void DestroyNow(GameObject& object);
    static bool Building();
    static void BeginConstruction();
    static void EndConstruction();

    static void ForEachActiveComponent(const std::function<void(Component&)>& visit);
    static std::vector<Component*> ActiveComponents();

    // The list that owns `object`: its parent's children or its scene's roots.
    static std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);

    static void AddDelayedCall(Component& owner, double due, std::string name,
                               std::function<void()> action);
    // Every call of `owner`, or only those of that name.
    static void CancelDelayedCalls(const Component& owner, std::optional<std::string_view> name);
    static bool HasDelayedCall(const Component& owner, std::string_view name);
    static void AddDelayedDestroy(GameObject& object, double due);
    static void RunDelayedCalls();
    static void TearDown(GameObject& root);
    static void ClearDelayedCalls();
};

}  // namespace engine
