/*
 * Guards the shared screen state: unusable values are logged and change nothing, accepted ones
 * advance the stamp that layouts compare.
 */
#include "engine/platform/screen.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void Screen::SetSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Screen::SetSize: " + std::to_string(width) + " x " + std::to_string(height) +
               " is not a screen size; keeping " + std::to_string(s_.width) + " x " +
               std::to_string(s_.height));
    return;
  }
  // An unchanged size keeps the stamp, which spares layouts a recompute.
  if (width == s_.width && height == s_.height) return;
  s_.width = width;
  s_.height = height;
  ++s_.stamp;
}

void Screen::SetDpi(float dpi, bool reported) {
  // Written as a negation so that NaN is refused too.
  if (!(dpi > 0)) {
    Log::Error("Screen::SetDpi: " + std::to_string(dpi) + " is not a pixel density; keeping " +
               std::to_string(s_.dpi));
    return;
  }
  s_.dpi = dpi;
  s_.dpiReported = reported;
  ++s_.stamp;
}

// 0, 49 and NaN all give 160; 320 stays 320.
float Screen::DensityFromReport(float reported) {
  return reported >= kMinDpi && reported <= kMaxDpi ? reported : kBaselineDpi;
}

}  // namespace engine
