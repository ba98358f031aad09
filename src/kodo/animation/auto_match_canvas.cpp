/*
 * Chooses whether the canvas scales by width or by height by comparing the screen's shape with a
 * reference size. OnCreate checks the scaler and the reference size, then applies the result of
 * MatchFor.
 */
#include "kodo/animation/auto_match_canvas.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas_scaler.h"

namespace KodoExtension::Animation {

float AutoMatchCanvas::MatchFor(int screenWidth, int screenHeight) const {
  // Compared as cross products: exact for pixel sizes, so the reference aspect itself gives 0.
  const double screen = static_cast<double>(screenWidth) * defaultHeight;
  const double reference = static_cast<double>(defaultWidth) * screenHeight;
  // With the default 720 x 1280, a 1080 x 1920 screen gives 1382400 on both sides, so 0; 1536 x
  // 2048 gives 1966080 against 1474560, so 1.
  return screen > reference ? 1.0f : 0.0f;
}

void AutoMatchCanvas::OnCreate() {
  auto* scaler = GetComponent<engine::ui::CanvasScaler>();
  if (!scaler) {
    engine::Log::Error("AutoMatchCanvas on \"" + sceneObject().name() + "\" has no CanvasScaler beside it");
    return;
  }
  // The negated tests also reject NaN; the scaler then keeps its own match.
  if (!(defaultWidth > 0) || !(defaultHeight > 0)) {
    engine::Log::Error("AutoMatchCanvas on \"" + sceneObject().name() + "\": default size " +
                       std::to_string(defaultWidth) + " x " + std::to_string(defaultHeight) +
                       " is not a size; match left at " + std::to_string(scaler->matchWidthOrHeight));
    return;
  }
  scaler->SetMatchWidthOrHeight(MatchFor(engine::Screen::width(), engine::Screen::height()));
}

}  // namespace KodoExtension::Animation
