#pragma once
// Object and Ref<T>: identity and safe references for everything that can be
// destroyed while others still point at it (objects, components).
//
// Every Object takes a slot in one generation-checked table. A Ref<T> holds the
// slot and the generation it saw; once the object is destroyed the slot's
// generation moves on and every Ref to it reads as empty. Refs are cheap to
// copy and never dangle. The table is only touched on the frame-loop thread.
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t SlotIndex() const { return slot_; }
    uint32_t SlotGeneration() const { return generation_; }
    uint64_t InstanceId() const { return id_; }

    static Object* Lookup(uint32_t slot, uint32_t generation);

private:
    uint32_t slot_;
    uint32_t generation_;
    uint64_t id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = object->SlotIndex();
            generation_ = object->SlotGeneration();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Lookup(slot_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const {
        return slot_ == other.slot_ && generation_ == other.generation_;
    }
    void Reset() { generation_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
