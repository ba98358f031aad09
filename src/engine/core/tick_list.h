#pragma once
// Components receiving one kind of tick, in the order they started ticking. Removal leaves a hole (so
// iteration order and indexes stay stable while the list is walked); holes are squeezed out after the
// walk, or once they are half the list, so removing many components costs each one O(1).
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class TickList {
 public:
  explicit TickList(int slot) : slot_(slot) {}
  /// Appends `c`, whose order key is the highest so far.
  void Add(Component* c);
  /// Puts `c` back at the place its order key gives it; while the list is walked, once the walk is over.
  void Insert(Component* c);
  void Remove(Component* c);
  /// Calls `fn` on every component present when the walk began and not removed since.
  template <class Fn>
  void ForEach(Fn&& fn) {
    ++walking_;
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (Component* c = items_[i]) fn(c);
    }
    if (--walking_ == 0 && (holes_ > 0 || !pending_.empty())) Settle();
  }
  std::size_t size() const { return items_.size() - holes_ + pending_.size(); }

 private:
  static constexpr std::int32_t kPending = -2;
  void Settle();
  void Compact();
  void Place(Component* c);
  std::vector<Component*> items_;
  // Inserted during a walk, placed after it.
  std::vector<Component*> pending_;
  std::size_t holes_ = 0;
  int walking_ = 0;
  int slot_;
};

}  // namespace engine
