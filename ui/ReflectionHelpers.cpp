/*
 * Keeps type records in one process-wide list and answers derivation questions by walking the
 * bases stored in them. Nothing is cached: each query scans the list again, so later registrations
 * count at once.
 */
#include "ui/ReflectionHelpers.hpp"

#include <algorithm>

namespace Project::Utilities {

namespace {

// Local to the function so that it exists on first use, even when a registration runs during
// static initialisation.
std::vector<TypeRecord>& Records() {
    static std::vector<TypeRecord> records;
    return records;
}

const TypeRecord* FindRecord(std::type_index type) {
    for (const auto& record : Records())
        if (record.type == type) return &record;
    return nullptr;
}

}  // namespace

// Registering a type again replaces its record in place: the old bases are dropped, not merged,
// and its position stays.
void ReflectionHelpers::Add(TypeRecord record) {
    auto& records = Records();
    auto same = std::find_if(records.begin(), records.end(),
                             [&](const TypeRecord& r) { return r.type == record.type; });
    if (same != records.end())
        *same = std::move(record);
    else
        records.push_back(std::move(record));
}

std::vector<TypeRecord> ReflectionHelpers::AllTypes() {
    return Records();
}

bool ReflectionHelpers::Derives(std::type_index type, std::type_index base) {
    // Walks the registered bases; `seen` guards against a registration cycle.
    std::vector<std::type_index> pending{type}, seen;
    while (!pending.empty()) {
        const std::type_index current = pending.back();
        pending.pop_back();
        if (std::find(seen.begin(), seen.end(), current) != seen.end()) continue;
        seen.push_back(current);
        const TypeRecord* record = FindRecord(current);
        // An unregistered base can still match below as a listed base, but the walk cannot go
        // beyond it.
        if (!record) continue;
        for (const auto& b : record->bases) {
            if (b == base) return true;
            pending.push_back(b);
        }
    }
    return false;
}

std::vector<TypeRecord> ReflectionHelpers::DerivedFrom(std::type_index base) {
    std::vector<TypeRecord> result;
    for (const auto& record : Records())
        if (record.type != base && Derives(record.type, base)) result.push_back(record);
    return result;
}

}  // namespace Project::Utilities
