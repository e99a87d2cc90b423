#pragma once
// ObjectsPool<T>: a queue of reusable instances. PoolInstance(x) runs the
// pooling action on x (typically: hide it) and queues it; RetrieveInstance()
// takes the oldest queued instance, runs the retrieval action on it and
// returns it, or returns nothing when the pool is empty. Instances held as
// engine::Ref that were destroyed while pooled drop out unseen.
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/Object.hpp"
#include "ui/Alive.hpp"

namespace Project::Utilities {

template <class T>
class ObjectsPool {
public:
    std::function<void(T&)> retrievalAction;
    std::function<void(T&)> poolingAction;

    ObjectsPool() = default;
    ObjectsPool(std::function<void(T&)> retrieval, std::function<void(T&)> pooling)
        : retrievalAction(std::move(retrieval)), poolingAction(std::move(pooling)) {}

    bool HasFreeInstance() {
        Prune();
        return !queue_.empty();
    }
    int Count() {
        Prune();
        return static_cast<int>(queue_.size());
    }

    std::optional<T> RetrieveInstance() {
        Prune();
        if (queue_.empty()) return std::nullopt;
        T instance = std::move(queue_.front());
        queue_.pop_front();
        if (retrievalAction) retrievalAction(instance);
        return instance;
    }

    void PoolInstance(T instance) {
        if (!Alive(instance)) return;
        if (poolingAction) poolingAction(instance);
        queue_.push_back(std::move(instance));
    }

private:
    template <class U>
    static bool Alive(const engine::Ref<U>& ref) {
        return IsAlive(ref);
    }
    template <class U>
    static bool Alive(const U&) {
        return true;
    }
    void Prune() {
        while (!queue_.empty() && !Alive(queue_.front())) queue_.pop_front();
        std::erase_if(queue_, [](const T& t) { return !Alive(t); });
    }

    std::deque<T> queue_;
};

}  // namespace Project::Utilities
