/*
 * Resolves both rectangles once at the first frame, then places the marker from the bar's current
 * width and fill on each tick.
 */
#include "kodo/animation/image_fill_follow.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace KodoExtension::Animation {

void ImageFillFollow::OnFirstFrame() {
  rect = &engine::ui::RectTransform::Require(sceneObject());
  if (engine::ui::Image* image = followImage.Get()) {
    imageRect = &image->rectTransform();
  } else {
    engine::Log::Error("ImageFillFollow on \"" + sceneObject().name() +
                       "\" has no followImage; it stays put");
  }
}

void ImageFillFollow::FrameTick() {
  engine::ui::Image* image = followImage.Get();
  engine::ui::RectTransform* own = rect.Get();
  engine::ui::RectTransform* bar = imageRect.Get();
  if (!image || !own || !bar) return;
  const float width = bar->rect().width;
  // Zero is the bar's middle: at width 200, a fill of 0 gives -100, 0.5 gives 0 and 0.75 gives 50.
  own->SetAnchoredPosition({width * image->fillAmount - width / 2, 0});
}

}  // namespace KodoExtension::Animation
