/*
 * Measures the orthographic view and compares the screen's aspect with a reference one. Both
 * aspects go through the same Ratio helper, so they are always taken the same way round.
 */
#include "kodo/geometry/camera_extension.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/screen.h"

namespace KodoExtension {

namespace {

float Ratio(AutoSizeMatchType matchType, float width, float height) {
  return matchType == AutoSizeMatchType::Width ? width / height : height / width;
}

}  // namespace

engine::Vector2 CameraExtension::GetSize(const engine::Camera& camera) {
  // orthographicSize is half the view's height: 5 at an aspect of 2 gives a view 20 wide and 10
  // high.
  const float height = 2 * camera.orthographicSize;
  return {height * engine::Camera::aspect(), height};
}

float CameraExtension::GetCurrentRatio(AutoSizeMatchType matchType) {
  return Ratio(matchType, static_cast<float>(engine::Screen::width()),
               static_cast<float>(engine::Screen::height()));
}

float CameraExtension::GetDefaultRatio(AutoSizeMatchType matchType, engine::Vector2 defaultScreen) {
  return Ratio(matchType, defaultScreen.x, defaultScreen.y);
}

float CameraExtension::GetSizeRatioByScreen(AutoSizeMatchType matchType, engine::Vector2 defaultScreen) {
  // Written as negated comparisons so that NaN is refused along with zero and negative sides.
  if (!(defaultScreen.x > 0) || !(defaultScreen.y > 0)) {
    engine::Log::Error("CameraExtension: reference screen " + std::to_string(defaultScreen.x) + " x " +
                       std::to_string(defaultScreen.y) + " is not a size; camera left unscaled");
    return 1;
  }
  // Matching Height, a 1080 x 2400 screen against 1080 x 1920 gives 1.25.
  return GetCurrentRatio(matchType) / GetDefaultRatio(matchType, defaultScreen);
}

}  // namespace KodoExtension
