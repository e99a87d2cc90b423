#pragma once
// Event<Args...>, Func<R(Args...)>, ActionList and Hook<R(Args...)>: the
// multicast lists and static hooks through which components call each other.
//
// A handler is added under a key (who subscribed and which method); removing
// by the same key removes exactly that handler, so two components using the
// same method never remove each other. Raising calls the handlers present when
// the raise began, in the order added; a handler added or removed during a
// raise takes effect from the next raise (a removed one is not called). A Hook
// is a single std::function that is empty until its owner sets it; calling an
// empty hook does nothing and returns a default value.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HandlerKey {
    const void* owner = nullptr;
    std::string method;
    bool operator==(const HandlerKey&) const = default;

    template <class C, class M>
    static HandlerKey Of(const C* owner, M method) {
        std::string bytes(sizeof(method), '\0');
        std::memcpy(bytes.data(), &method, sizeof(method));
        return {owner, bytes};
    }
};

template <class Signature>
class HandlerList;

template <class R, class... Args>
class HandlerList<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    void Add(HandlerKey key, Handler handler) {
        entries_.push_back(std::make_shared<Entry>(Entry{std::move(key), std::move(handler)}));
    }
    template <class C, class Ret, class... Params>
    void Add(C* owner, Ret (C::*method)(Params...)) {
        Add(HandlerKey::Of(owner, method),
            [owner, method](Args... args) -> R { return (owner->*method)(args...); });
    }
    HandlerKey Add(Handler handler) {
        HandlerKey key{this, "#" + std::to_string(nextAnonymous_++)};
        Add(key, std::move(handler));
        return key;
    }

    void Remove(const HandlerKey& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const auto& e) { return e->key == key; });
        if (it == entries_.end()) return;
        (*it)->removed = true;
        entries_.erase(it);
    }
    template <class C, class Ret, class... Params>
    void Remove(C* owner, Ret (C::*method)(Params...)) {
        Remove(HandlerKey::Of(owner, method));
    }
    void RemoveOwner(const void* owner) {
        for (auto& e : entries_)
            if (e->key.owner == owner) e->removed = true;
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
    }
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    bool Contains(const HandlerKey& key) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e->key == key; });
    }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

protected:
    struct Entry {
        HandlerKey key;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> Snapshot() const { return entries_; }

private:
    std::vector<std::shared_ptr<Entry>> entries_;
    uint64_t nextAnonymous_ = 1;
};

template <class... Args>
class Event : public HandlerList<void(Args...)> {
public:
    void Invoke(Args... args) const {
        for (auto& entry : this->Snapshot())
            if (!entry->removed) entry->handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
};

template <class Signature>
class Func;

template <class R, class... Args>
class Func<R(Args...)> : public HandlerList<R(Args...)> {
public:
    R Invoke(Args... args) const {
        R result{};
        for (auto& entry : this->Snapshot())
            if (!entry->removed) result = entry->handler(args...);
        return result;
    }
    R operator()(Args... args) const { return Invoke(args...); }
};

// A button's click list: actions run in the order added.
class ActionList : public Event<> {
public:
    void RemoveAll() { Clear(); }
};

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
public:
    Hook() = default;
    Hook& operator=(std::function<R(Args...)> fn) {
        fn_ = std::move(fn);
        return *this;
    }
    void Reset() { fn_ = nullptr; }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    R operator()(Args... args) const {
        if (!fn_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return fn_(args...);
    }

private:
    std::function<R(Args...)> fn_;
};

}  // namespace engine
