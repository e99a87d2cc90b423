#pragma once
// ReferencedProperty<T>: reads and writes a property of a target object by
// its name, as scene data can name one ("progress" of a ProgressComponent).
//
// Classes make their properties reachable by registering them once (at
// static initialisation; configuration, kept across runtime resets):
//   ReferencedProperty<float>::Register<ProgressComponent>("progress",
//       &ProgressComponent::progress);
// or with a getter and a setter. A lookup matches the target's class or any
// registered base class. A missing target, a destroyed one, or a name nobody
// registered for it reads as nothing and refuses writes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.hpp"
#include "ui/Alive.hpp"

namespace Project::Utilities {

template <class T>
class ReferencedProperty {
public:
    struct Accessor {
        std::string name;
        // Null when the object is not of the registering class.
        std::function<bool(engine::Object&)> applies;
        std::function<T(engine::Object&)> get;
        std::function<void(engine::Object&, const T&)> set;
    };

    engine::Ref<engine::Object> target;
    std::string propertyName;

    ReferencedProperty() = default;
    ReferencedProperty(engine::Object* target_, std::string name)
        : target(target_), propertyName(std::move(name)) {}

    template <class C>
    static void Register(std::string name, T C::*field) {
        Register<C>(
            std::move(name), [field](C& c) { return c.*field; },
            [field](C& c, const T& v) { c.*field = v; });
    }
    template <class C>
    static void Register(std::string name, std::function<T(C&)> get,
                         std::function<void(C&, const T&)> set) {
        Accessors().push_back({std::move(name),
                               [](engine::Object& o) { return dynamic_cast<C*>(&o) != nullptr; },
                               [get](engine::Object& o) { return get(dynamic_cast<C&>(o)); },
                               [set](engine::Object& o, const T& v) {
                                   if (set) set(dynamic_cast<C&>(o), v);
                               }});
    }

    bool IsValid() const { return Find() != nullptr; }

    std::optional<T> Get() const {
        const Accessor* accessor = Find();
        if (!accessor) return std::nullopt;
        return accessor->get(*target.Get());
    }

    bool Set(const T& value) const {
        const Accessor* accessor = Find();
        if (!accessor) return false;
        accessor->set(*target.Get(), value);
        return true;
    }

private:
    static std::vector<Accessor>& Accessors() {
        static std::vector<Accessor> accessors;
        return accessors;
    }
    const Accessor* Find() const {
        engine::Object* object = target.Get();
        if (!IsAlive(object)) return nullptr;
        for (const auto& accessor : Accessors())
            if (accessor.name == propertyName && accessor.applies(*object)) return &accessor;
        return nullptr;
    }
};

}  // namespace Project::Utilities
