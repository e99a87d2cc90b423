#pragma once
// ReflectionHelpers: the list of types built into the program that derive
// from a type or implement an interface. C++ keeps no run-time list of
// types, so a type joins by registering itself once, naming the bases and
// interfaces it wants to be found under (checked at compile time):
//   static inline ReflectionHelpers::Registration<SlotsTip, ITip> registration{"SlotsTip"};
// A lookup is transitive over registered types: a type registered under B,
// where B is registered under A, is found for A too. The registry is
// configuration: it lives for the whole process, across runtime resets.
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Project::Utilities {

struct TypeRecord {
    std::string name;
    std::type_index type;
    std::vector<std::type_index> bases;  // as registered
};

class ReflectionHelpers {
public:
    template <class T, class... Bases>
    static void Register(std::string name) {
        static_assert((std::is_base_of_v<Bases, T> && ...), "a registered base must be a base");
        Add({std::move(name), typeid(T), {std::type_index(typeid(Bases))...}});
    }

    template <class T, class... Bases>
    struct Registration {
        explicit Registration(std::string name) { Register<T, Bases...>(std::move(name)); }
    };

    // Registered types deriving from Base (Base itself excluded), in registration order.
    template <class Base>
    static std::vector<TypeRecord> GetDerivedTypes() {
        return DerivedFrom(typeid(Base));
    }
    template <class Interface>
    static std::vector<TypeRecord> GetTypesImplementing() {
        return DerivedFrom(typeid(Interface));
    }
    static std::vector<TypeRecord> AllTypes();
    static bool Derives(std::type_index type, std::type_index base);

private:
    static void Add(TypeRecord record);
    static std::vector<TypeRecord> DerivedFrom(std::type_index base);
};

}  // namespace Project::Utilities
