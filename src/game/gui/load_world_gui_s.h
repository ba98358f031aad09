#pragma once
// The bar shown while a world loads: the text follows the stage manager's reported progress at once,
// the bar eases toward it on game time (it stands still while time is stopped).
#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kodo/gui/base_gui.h"

class LoadWorldGUIS : public KodoExtension::GUI::BaseGUI {
 public:
  engine::Ref<engine::ui::Text> loadingPercent;
  engine::Ref<engine::ui::Image> progressImage;
  /// Per second: the share of the remaining distance the bar covers (clamped to all of it per frame).
  float updateSpeed = 5;
  /// The last reported progress, 0..1.
  float targetFillAmout = 0;

  /// "加载中: {0}%" with progress x 100 rounded to the nearest whole number, halves to even.
  static std::string PercentText(float progress);

  void OnFirstFrame() override;
  void Open() override;
  void FrameTick() override;
  void OnDestroy() override;
  void UpdateLoadPercent(float progress);

  static void Reflect(engine::TypeBuilder<LoadWorldGUIS>& t);
};
