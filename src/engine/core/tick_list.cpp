#include "engine/core/tick_list.h"

#include <algorithm>
#include <cassert>

#include "engine/core/component.h"

namespace engine {

void TickList::Add(Component* c) {
  if (c->tickIndex_[slot_] != -1) return;
  assert(items_.empty() || !items_.back() || items_.back()->tickOrder_ <= c->tickOrder_);
  c->tickIndex_[slot_] = static_cast<std::int32_t>(items_.size());
  items_.push_back(c);
}

void TickList::Insert(Component* c) {
  if (c->tickIndex_[slot_] != -1) return;
  if (walking_ > 0) {
    c->tickIndex_[slot_] = kPending;
    pending_.push_back(c);
    return;
  }
  if (holes_ > 0) Compact();
  Place(c);
}

void TickList::Place(Component* c) {
  const auto at =
      std::upper_bound(items_.begin(), items_.end(), c->tickOrder_,
                       [](std::uint64_t order, const Component* o) { return order < o->tickOrder_; });
  const auto first = static_cast<std::size_t>(at - items_.begin());
  items_.insert(at, c);
  for (std::size_t i = first; i < items_.size(); ++i)
    items_[i]->tickIndex_[slot_] = static_cast<std::int32_t>(i);
}

void TickList::Remove(Component* c) {
  const std::int32_t i = c->tickIndex_[slot_];
  if (i == -1) return;
  c->tickIndex_[slot_] = -1;
  if (i == kPending) {
    pending_.erase(std::find(pending_.begin(), pending_.end(), c));
    return;
  }
  items_[static_cast<std::size_t>(i)] = nullptr;
  ++holes_;
  if (walking_ == 0 && holes_ * 2 > items_.size()) Compact();
}

void TickList::Settle() {
  if (holes_ > 0) Compact();
  // In the order they were put back, each at its own place.
  for (Component* c : pending_) {
    c->tickIndex_[slot_] = -1;
    Place(c);
  }
  pending_.clear();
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
