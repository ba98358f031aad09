#pragma once
// Components receiving one kind of tick, in tick order. Removal leaves a hole (so iteration order and
// indexes stay stable while the list is walked); holes are squeezed out after the walk, or once they
// are half the list, so removing many components costs each one O(1). A component put back (Insert)
// takes its own place again, as if it had been there all along: during a walk it is reached in that
// walk when its place is still ahead.
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class TickList {
 public:
  explicit TickList(int slot) : slot_(slot) {}
  /// Appends `c`, whose order key is the highest so far.
  void Add(Component* c);
  /// Puts `c` at the place its order key gives it.
  void Insert(Component* c);
  void Remove(Component* c);
  /// Calls `fn` on every component present when the walk began and not removed since, and on those
  /// inserted meanwhile ahead of the walk whose order key is at most `latest` (the latest key given
  /// out when the walk began: later ones start with the next walk).
  template <class Fn>
  void ForEach(std::uint64_t latest, Fn&& fn) {
    const Walk outer = walk_;
    ++walking_;
    walk_ = {0, items_.size(), latest};
    for (; walk_.cursor < walk_.end; ++walk_.cursor) {
      if (Component* c = items_[walk_.cursor].component) fn(c);
    }
    walk_ = outer;
    if (--walking_ == 0 && holes_ > 0) Compact();
  }
  std::size_t size() const { return items_.size() - holes_; }

 private:
  struct Entry {
    Component* component;
    // The component's order key, kept in a hole too so that the list stays searchable.
    std::uint64_t order;
  };
  void Compact();
  std::vector<Entry> items_;
  std::size_t holes_ = 0;
  // The walk in progress: the entry being called, the end of the entries it calls, its latest key.
  struct Walk {
    std::size_t cursor = 0, end = 0;
    std::uint64_t latest = 0;
  } walk_;
  int walking_ = 0;
  int slot_;
};

}  // namespace engine
