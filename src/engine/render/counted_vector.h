#pragma once
// The renderer's per-frame containers count their heap allocations, so a warm frame can show that
// it allocates nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Allocations made by every CountedVector since the process started.
inline std::uint64_t& RenderAllocationCount() {
  static std::uint64_t count = 0;
  return count;
}

template <class T>
struct CountingAllocator {
  using value_type = T;
  CountingAllocator() = default;
  template <class U>
  CountingAllocator(const CountingAllocator<U>&) {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) {
    ++RenderAllocationCount();
    return std::allocator<T>{}.allocate(n);
  }
  void deallocate(T* p, std::size_t n) { std::allocator<T>{}.deallocate(p, n); }
  template <class U>
  bool operator==(const CountingAllocator<U>&) const {
    return true;
  }
};

template <class T>
using CountedVector = std::vector<T, CountingAllocator<T>>;

}  // namespace engine
