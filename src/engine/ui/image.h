#pragma once
// A sprite (by resource path; empty for a plain colour rectangle), drawn whole or partly filled.
#include <array>
#include <string>
#include <utility>

#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
 public:
  /// Resource path of the sprite; empty draws the colour alone.
  std::string sprite;
  // Not "type": templates use that key for the component class.
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// 0..1.
  float fillAmount = 1;
  /// Radial only.
  bool fillClockwise = true;

  static void Reflect(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise);
  }

  /// Clamped to 0..1 (tweens overshoot).
  void SetFillAmount(float amount);
  /// Whether the point (fractions 0..1 of the rectangle, from its bottom-left) is drawn.
  bool IsFilledAt(Vector2 normalized) const;

 protected:
  void OnUiCreate() override;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ImageType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<engine::ui::ImageType, const char*>, 2> kValues{{
      {engine::ui::ImageType::Simple, "Simple"},
      {engine::ui::ImageType::Filled, "Filled"},
  }};
};

template <>
struct engine::EnumNames<engine::ui::FillMethod> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<engine::ui::FillMethod, const char*>, 3> kValues{{
      {engine::ui::FillMethod::Horizontal, "Horizontal"},
      {engine::ui::FillMethod::Vertical, "Vertical"},
      {engine::ui::FillMethod::Radial360, "Radial360"},
  }};
};
