#pragma once
// Counts every heap allocation of the benchmark program, to show whether warm work allocates. Include it
// in exactly one file of a program: it replaces the global operator new. The library's operator delete
// frees with free(), which matches.
//
// Finding an allocation: run the benchmark with VL_ALLOC_TRACE=N and the first N allocations made while
// a WarmFrame is open are printed to stderr with their call stacks at exit; tools/name_stacks.py names
// the frames.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

namespace bench_support {
inline std::atomic<long> g_allocations{0};
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

namespace detail {
constexpr int kTraceDepth = 24;
constexpr int kMaxTraces = 64;
struct Trace {
  void* frames[kTraceDepth];
  int depth;
  std::size_t size;
};
inline Trace g_traces[kMaxTraces];
inline std::atomic<int> g_traced{0};
inline int g_traceLimit = -1;  // -1: not read yet
inline bool g_tracing = false;
inline thread_local bool g_inTrace = false;

inline void PrintTraces() {
  const int n = g_traced.load() < kMaxTraces ? g_traced.load() : kMaxTraces;
  for (int i = 0; i < n; ++i) {
    std::fprintf(stderr, "--- warm allocation %d (%zu bytes)\n", i + 1, g_traces[i].size);
    std::fflush(stderr);
    backtrace_symbols_fd(g_traces[i].frames + 1, g_traces[i].depth - 1, STDERR_FILENO);
  }
}
inline int TraceLimit() {
  if (g_traceLimit < 0) {
    const char* env = std::getenv("VL_ALLOC_TRACE");
    g_traceLimit = env ? std::atoi(env) : 0;
    if (g_traceLimit > kMaxTraces) g_traceLimit = kMaxTraces;
    if (g_traceLimit > 0) {
      void* warm[2];
      backtrace(warm, 2);  // loads the unwinder now, not inside a traced allocation
      std::atexit(PrintTraces);
    }
  }
  return g_traceLimit;
}
inline void Record(std::size_t size) {
  if (!g_tracing || g_inTrace) return;
  const int slot = g_traced.fetch_add(1);
  if (slot >= g_traceLimit) return;
  g_inTrace = true;
  g_traces[slot].depth = backtrace(g_traces[slot].frames, kTraceDepth);
  g_traces[slot].size = size;
  g_inTrace = false;
}
}  // namespace detail

inline void CountAllocation(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  detail::Record(size);
}

/// The allocations of one warm frame (or any stretch of warm work): counted, and traced under
/// VL_ALLOC_TRACE.
class WarmFrame {
 public:
  /// `traced`: this one's allocations are traced under VL_ALLOC_TRACE (a benchmark that counts every
  /// frame picks the ones worth a look).
  explicit WarmFrame(bool traced = true) : before_(Allocations()) {
    detail::g_tracing = traced && detail::TraceLimit() > 0;
  }
  ~WarmFrame() { detail::g_tracing = false; }
  WarmFrame(const WarmFrame&) = delete;
  WarmFrame& operator=(const WarmFrame&) = delete;
  long Made() const { return Allocations() - before_; }

 private:
  long before_;
};

/// Reports allocationsPerFrame over the timed frames, and fails the run when a warm frame allocated: it
/// then shows the figure in an error beside the benchmark's name instead of its time. With
/// VL_ALLOCATIONS_NO_FAIL set (to compare times with a build that allocates) the run is only labelled.
inline void ReportAllocations(benchmark::State& state, long allocations, double frames) {
  const double perFrame = frames > 0 ? static_cast<double>(allocations) / frames : 0;
  state.counters["allocationsPerFrame"] = perFrame;
  if (allocations > 0) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "allocationsPerFrame %.4g: warm frames allocated %ld times in %.0f frames "
                  "(VL_ALLOC_TRACE=N shows where)",
                  perFrame, allocations, frames);
    if (std::getenv("VL_ALLOCATIONS_NO_FAIL")) {
      state.SetLabel("ALLOCATES");
    } else {
      state.SkipWithError(line);
    }
  }
}
}  // namespace bench_support

// Out of line, so the compiler does not pair the malloc inside with the library's delete and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
  bench_support::CountAllocation(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
