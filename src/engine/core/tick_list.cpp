/*
 * Keeps components sorted by order key, with each one's position mirrored in its tickIndex_, where
 * -1 means absent. Add, Insert and Compact must keep the two in agreement.
 */
#include "engine/core/tick_list.h"

#include <algorithm>
#include <cassert>

#include "engine/core/component.h"

namespace engine {

void TickList::Add(Component* c) {
  if (c->tickIndex_[slot_] >= 0) return;
  assert(items_.empty() || items_.back().order <= c->tickOrder_);
  c->tickIndex_[slot_] = static_cast<std::int32_t>(items_.size());
  items_.push_back({c, c->tickOrder_});
}

void TickList::Insert(Component* c) {
  if (c->tickIndex_[slot_] >= 0) return;
  const auto at = std::upper_bound(items_.begin(), items_.end(), c->tickOrder_,
                                   [](std::uint64_t order, const Entry& e) { return order < e.order; });
  const auto place = static_cast<std::size_t>(at - items_.begin());
  items_.insert(at, {c, c->tickOrder_});
  for (std::size_t i = place; i < items_.size(); ++i) {
    if (Component* o = items_[i].component) o->tickIndex_[slot_] = static_cast<std::int32_t>(i);
  }
  // With cursor 2 and end 5, an insert at place 1 gives cursor 3 and end 6. A key above `latest`
  // lands past the end and waits for the next walk.
  if (walking_ > 0 && c->tickOrder_ <= walk_.latest) {
    // Everything from `place` moved up one: the walk goes on from the same component, and reaches the
    // new one only when it is ahead.
    if (place <= walk_.cursor) ++walk_.cursor;
    ++walk_.end;
  }
}

void TickList::Remove(Component* c) {
  const std::int32_t i = c->tickIndex_[slot_];
  if (i < 0) return;
  items_[static_cast<std::size_t>(i)].component = nullptr;
  c->tickIndex_[slot_] = -1;
  ++holes_;
  // Of 10 entries, the sixth hole triggers this. During a walk it must wait, as compacting would
  // shift entries under the cursor.
  if (walking_ == 0 && holes_ * 2 > items_.size()) Compact();
}

void TickList::Compact() {
  std::size_t out = 0;
  for (const Entry& e : items_) {
    if (!e.component) continue;
    e.component->tickIndex_[slot_] = static_cast<std::int32_t>(out);
    items_[out++] = e;
  }
  items_.resize(out);
  holes_ = 0;
}

}  // namespace engine
