/*
 * Names both records' JSON keys here, so their header needs no JSON library.
 */
#include "SampleRecords.hpp"

#include "engine/core/Json.hpp"

namespace sample {

ENGINE_JSON_RECORD(Item, name, count)
ENGINE_JSON_RECORD(Player, username, balance, ratio, active, favourite, items, bonus, note, level)

}  // namespace sample
