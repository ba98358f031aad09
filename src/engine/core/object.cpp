/*
 * Gives every object an id built from a table slot and that slot's generation. Construction reuses
 * a freed slot or grows the table, and destruction empties the slot and advances its generation,
 * so old ids stop matching in Object::Find.
 */
#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

struct Table {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  Table& t = table();
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
    // Growth may move the storage, so the pointer Find reads is refreshed along with the count.
    detail::objectSlots = t.slots.data();
    detail::objectSlotCount = static_cast<std::uint32_t>(t.slots.size());
  }
  Slot& slot = t.slots[index];
  slot.object = this;
  ++t.live;
  // Slot 5 at generation 2 gives 2 * 2^32 + 5 = 8589934597.
  id_ = static_cast<InstanceId>((static_cast<std::uint64_t>(slot.generation) << 32) | index);
}

Object::~Object() {
  Table& t = table();
  const auto index = static_cast<std::uint32_t>(static_cast<std::uint64_t>(id_) & 0xffffffffu);
  Slot& slot = t.slots[index];
  assert(slot.object == this);
  slot.object = nullptr;
  // Generations stay below 2^31 so that ids remain positive.
  slot.generation = slot.generation >= 0x7ffffffeu ? 1 : slot.generation + 1;
  t.freeSlots.push_back(index);
  --t.live;
}

std::size_t Object::LiveCount() { return table().live; }

}  // namespace engine
