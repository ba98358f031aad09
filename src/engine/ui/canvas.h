#pragma once
// A screen-space canvas: the root of a UI tree drawn over the scene. Canvases with a higher sort
// order are on top (and are hit first); equal orders stack by the order they were enabled in. A canvas
// under another canvas's RectTransform is part of that canvas (no sorting of its own).
#include <array>
#include <utility>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/runtime_state.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay };

class Canvas final : public UIBehaviour {
 public:
  int sortOrder = 0;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

  static void Reflect(TypeBuilder<Canvas>& t) {
    t.Field("sortOrder", &Canvas::sortOrder).Field("renderMode", &Canvas::renderMode);
  }

  /// Screen pixels per canvas unit: the sibling CanvasScaler's, else that of the canvas above, else 1.
  float scaleFactor() const;
  /// The screen in canvas units.
  Vector2 size() const;
  bool isRootCanvas() const;

  /// Applies the screen size, layout groups and RectTransform fields to the whole tree.
  void UpdateLayout();
  void LateTick() override {
    if (isRootCanvas()) UpdateLayout();
  }
  void OnEnable() override;
  void OnDisable() override;

  /// The current runtime's enabled root canvases, topmost first (sort order, then later enabled on top).
  static void RootsTopFirst(std::vector<Canvas*>& out);

 private:
  std::uint64_t enableSerial_ = 0;
  detail::ListEntry<Canvas> listed_;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::RenderMode> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<engine::ui::RenderMode, const char*>, 1> kValues{{
      {engine::ui::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
  }};
};
