#pragma once
// The device screen in pixels (origin bottom-left, y up). Set by the app from the window or device, and
// by tests; 720 x 1280 at the baseline 160 dpi until then. Screen-space canvases follow it every late
// tick.
#include <cstdint>

namespace engine {

namespace detail {
struct ScreenState {
  int width = 720;
  int height = 1280;
  float dpi = 160;
  bool dpiReported = false;
  std::uint64_t stamp = 1;
};
}  // namespace detail

class Screen {
 public:
  /// The density assumed when the platform reports none (Android's baseline: 1 px a density point).
  static constexpr float kBaselineDpi = 160;
  /// Densities outside this are a platform's guess gone wrong (a display without a physical size).
  static constexpr float kMinDpi = 50, kMaxDpi = 2000;

  static int width() { return s_.width; }
  static int height() { return s_.height; }
  static float dpi() { return s_.dpi; }
  /// Whether the density came from the platform (or a test) rather than the baseline guess.
  static bool dpiReported() { return s_.dpiReported; }
  /// Both at least 1 pixel; anything else is refused with an error line and the size is kept.
  static void SetSize(int width, int height);
  /// Above 0; anything else is refused with an error line. `reported` false: a guess, not a measure.
  static void SetDpi(float dpi, bool reported = true);
  /// What the platform reported (0 when nothing) made a density: the baseline for nothing and for a
  /// value outside kMinDpi..kMaxDpi.
  static float DensityFromReport(float reported);
  /// Back to 720 x 1280 at 160 dpi (tests).
  static void Reset() { s_ = State{.stamp = s_.stamp + 1}; }
  /// Grows on every change, so layouts can tell when to recompute.
  static std::uint64_t changeStamp() { return s_.stamp; }

 private:
  using State = detail::ScreenState;
  static inline State s_{};
};

}  // namespace engine
