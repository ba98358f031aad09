#pragma once
// Keeps a marker, centred on a horizontally filled bar, at the end of the bar's fill, every frame.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace KodoExtension::Animation {

class ImageFillFollow : public engine::Component {
 public:
  /// The horizontally filled bar (authored).
  engine::Ref<engine::ui::Image> followImage;
  /// Own rectangle and the bar's, looked up at the first frame.
  engine::Ref<engine::ui::RectTransform> rect;
  engine::Ref<engine::ui::RectTransform> imageRect;

  void OnFirstFrame() override;
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<ImageFillFollow>& t) {
    t.Field("followImage", &ImageFillFollow::followImage);
  }
};

}  // namespace KodoExtension::Animation
