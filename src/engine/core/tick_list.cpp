#include "engine/core/tick_list.h"

#include "engine/core/component.h"

namespace engine {

void TickList::Add(Component* c) {
  if (c->tickIndex_[slot_] >= 0) return;
  c->tickIndex_[slot_] = static_cast<std::int32_t>(items_.size());
  items_.push_back(c);
}

void TickList::Remove(Component* c) {
  const std::int32_t i = c->tickIndex_[slot_];
  if (i < 0) return;
  items_[static_cast<std::size_t>(i)] = nullptr;
  c->tickIndex_[slot_] = -1;
  ++holes_;
  if (walking_ == 0) Compact();
}

void TickList::Compact() {
  std::size_t out = 0;
  for (Component* c : items_) {
    if (!c) continue;
    c->tickIndex_[slot_] = static_cast<std::int32_t>(out);
    items_[out++] = c;
  }
  items_.resize(out);
  holes_ = 0;
}

}  // namespace engine
