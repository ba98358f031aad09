#pragma once
// Cycles an image's colour through a list, one linear tween of timeDo game seconds per colour, for
// as long as it plays. Its tweens carry the id "ColoringAnim" + instance number.
// Sprite renderers are not supported: the host has none, so only a sibling Image is driven.
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "kodo/animation/looping_anim.h"

namespace KodoExtension::Animation {

class ColoringAnim : public LoopingAnim {
 public:
  /// Game seconds per colour. [>= 0]
  float timeDo = 0;
  std::vector<engine::Color> colors;
  /// The Image beside it, looked up when created when not authored.
  engine::Ref<engine::ui::Image> image;

  void OnCreate() override;
  void Play() override;
  void Stop() override;
  /// The id its tweens carry.
  std::string TweenId() const;

  static void Reflect(engine::TypeBuilder<ColoringAnim>& t) {
    t.Base<LoopingAnim>();
    t.Field("timeDo", &ColoringAnim::timeDo).Field("colors", &ColoringAnim::colors);
    t.Field("image", &ColoringAnim::image);
  }

 private:
  engine::Routine Cycle();
  engine::RoutineHandle routine_;
};

}  // namespace KodoExtension::Animation
