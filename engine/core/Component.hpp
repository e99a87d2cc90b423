#pragma once
// Component: a piece of behaviour on a GameObject. The object owns it.
//
// Lifecycle (driven by GameObject and the Runtime, never called by game code):
//   Awake, OnEnable   when the component is added to an active object, or its
//                     object first becomes active in the hierarchy (Awake once)
//   Start             once, before the component's first Update
//   FixedUpdate / Update / LateUpdate   each frame while active and enabled
//   OnDisable         when disabled or its object leaves the active hierarchy
//   OnDestroy         when destroyed (at the end of the frame)
// While a scene or prefab is being built, Awake and OnEnable wait until the
// builder returns, so they see the fields the builder set.
//
// A component may start routines (stopped when its object is deactivated or
// destroyed), schedule delayed calls, and register named messages that clip
// events and SendMessage call by name.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    // Delayed call on game time; dropped if this component is destroyed first.
    void Invoke(std::function<void()> action, double delaySeconds, std::string name = {});
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    void RegisterMessage(std::string name, std::function<void()> handler);
    bool ReceiveMessage(std::string_view name);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class RuntimePasses;
    friend class ObjectRegistry;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableDelivered_ = false;
    bool destroyed_ = false;
    std::map<std::string, std::function<void()>, std::less<>> messages_;
};

}  // namespace engine
