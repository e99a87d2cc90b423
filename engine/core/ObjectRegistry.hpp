#pragma once
// ObjectRegistry: engine-internal bookkeeping behind GameObject and the
// Runtime — deferred destruction, deferred activation while something is
// being built, delayed calls, and the frame passes over all components.
// Game code never uses it.
#include <functional>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

class ObjectRegistry {
public:
    static void Activate(Component& component);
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

    static void RunDelayedCalls();
    static void TearDown(GameObject& root);
    static void ClearDelayedCalls();
};

}  // namespace engine
