#pragma once
// Components receiving one kind of tick. Removal leaves a hole (so iteration order and indexes
// stay stable while the list is walked); holes are squeezed out after the walk.
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class TickList {
 public:
  explicit TickList(int slot) : slot_(slot) {}
  void Add(Component* c);
  void Remove(Component* c);
  /// Calls `fn` on every component present when the walk began and not removed since.
  template <class Fn>
  void ForEach(Fn&& fn) {
    ++walking_;
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (Component* c = items_[i]) fn(c);
    }
    if (--walking_ == 0 && holes_ > 0) Compact();
  }
  std::size_t size() const { return items_.size() - holes_; }

 private:
  void Compact();
  std::vector<Component*> items_;
  std::size_t holes_ = 0;
  int walking_ = 0;
  int slot_;
};

}  // namespace engine
