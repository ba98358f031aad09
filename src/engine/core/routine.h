#pragma once
// Routines: C++20 coroutines resumed by the host once per frame, after the frame ticks.
//
//   engine::Routine Blink(Light* light) {
//     for (;;) { light->Toggle(); co_await engine::WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink(light));
//
// A routine belongs to the component that started it and stops (its frame is destroyed, so its
// locals' destructors run) when that component's object is deactivated or destroyed, or when it is
// stopped by hand. Pass pointers to the owner's own objects only, or hold Refs.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class RoutineScheduler;

/// Identifies a started routine; stays valid (reading as finished) after the routine ends.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  /// True while the routine has not finished or been stopped.
  bool IsRunning() const;
};

enum class WaitKind : std::uint8_t { None, Frame, GameTime, RealTime, Until, Routine, Child };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;                 // GameTime / RealTime: resume when the clock reaches it
    std::function<bool()> condition;  // Until: resume when true
    std::uint64_t waitFor = 0;        // Routine / Child: resume when that routine has ended
    std::uint64_t selfId = 0;
    std::int64_t owner = 0;
    std::coroutine_handle<> childToStart;  // Child: a nested routine handed to the scheduler

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from the small-object pool: a routine started every few frames (a jump, a timer)
    // allocates nothing once its size has been seen.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  /// Hands the coroutine over (to the scheduler).
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  /// `co_await Nested()` inside a routine: runs the nested routine under the same owner and waits for it.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> condition;
  std::uint64_t routineId = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes on the next frame.
inline detail::WaitAwaiter NextFrame() { return {WaitKind::Frame, 0, {}, 0}; }
/// Resumes on the first frame at which game time has advanced by `seconds` (at least one frame).
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {WaitKind::GameTime, seconds, {}, 0}; }
/// As WaitSeconds, on the real-time clock: time scale and pauses do not stretch it.
inline detail::WaitAwaiter WaitRealSeconds(float seconds) { return {WaitKind::RealTime, seconds, {}, 0}; }
namespace detail {
// GCC 12 destroys a lambda temporary that is created inside a co_await operand twice (a
// use-after-free when it captures a shared_ptr or a string). Lambdas that own something must be
// named first:   auto done = [request] { return request->isDone; };  co_await WaitUntil(done);
template <class F>
constexpr bool kSafeInCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}  // namespace detail

/// Resumes on the first frame (from the next one) at which `condition` answers true.
template <class F>
detail::WaitAwaiter WaitUntil(F&& condition) {
  static_assert(detail::kSafeInCoAwait<F>, "name this lambda before co_await (it owns captures)");
  return {WaitKind::Until, 0, std::function<bool()>(std::forward<F>(condition)), 0};
}
template <class F>
detail::WaitAwaiter WaitWhile(F&& condition) {
  static_assert(detail::kSafeInCoAwait<F>, "name this lambda before co_await (it owns captures)");
  // The condition itself in the negation, not a function around it: a small one then fits the wait's
  // own function without a heap block.
  return {WaitKind::Until, 0,
          [c = std::remove_cvref_t<F>(std::forward<F>(condition))]() mutable { return !c(); }, 0};
}
/// Resumes once another routine has finished or been stopped.
inline detail::WaitAwaiter WaitFor(RoutineHandle other) { return {WaitKind::Routine, 0, {}, other.id}; }

}  // namespace engine
