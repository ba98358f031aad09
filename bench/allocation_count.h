#pragma once
// Counts every heap allocation of the benchmark program, to show whether warm work allocates. Include it
// in exactly one file of a program: it replaces the global operator new. The library's operator delete
// frees with free(), which matches.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long> g_allocations{0};
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
inline void CountAllocation() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace bench_support

// Out of line, so the compiler does not pair the malloc inside with the library's delete and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
  bench_support::CountAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
