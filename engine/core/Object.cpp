#include "engine/core/Object.hpp"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a default Ref is empty
    std::vector<uint32_t> free;
    uint64_t nextId = 1;
};

// Never destroyed: objects held by other statics (a scene left open when the
// program exits early) are destroyed at exit, after a static table would be.
SlotTable& Table() {
    static auto* table = new SlotTable;
    return *table;
}

}  // namespace

Object::Object() {
    auto& table = Table();
    if (!table.free.empty()) {
        slot_ = table.free.back();
        table.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    auto& slot = table.slots[slot_];
    if (++slot.generation == 0) slot.generation = 1;
    slot.object = this;
    generation_ = slot.generation;
    id_ = table.nextId++;
}

Object::~Object() {
    auto& table = Table();
    auto& slot = table.slots[slot_];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    table.free.push_back(slot_);
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    auto& table = Table();
    if (slot >= table.slots.size()) return nullptr;
    const auto& entry = table.slots[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

}  // namespace engine
