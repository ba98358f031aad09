#pragma once
// An animated "loading" label: prefix, then prefix with one, two, ... loop copies of the pattern,
// each shown for `time` seconds of real time (so it runs in a paused game), then over again.
#include <string>

#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "kodo/animation/looping_anim.h"

namespace KodoExtension::Animation {

class LoadingTextAnim : public LoopingAnim {
 public:
  /// Its own text, looked up when created.
  engine::Ref<engine::ui::Text> mainText;
  std::string prefix = "加载中";
  std::string parttern = ".";
  /// Most copies of the pattern shown. [>= 0]
  int loop = 3;
  /// Real seconds per step. [> 0]
  float time = 0.5f;
  engine::RoutineHandle IEAnimation;

  void OnCreate() override;
  void Play() override;
  void Stop() override;

  static void Reflect(engine::TypeBuilder<LoadingTextAnim>& t) {
    t.Base<LoopingAnim>();
    t.Field("prefix", &LoadingTextAnim::prefix).Field("parttern", &LoadingTextAnim::parttern);
    t.Field("loop", &LoadingTextAnim::loop).Field("time", &LoadingTextAnim::time);
  }

 private:
  engine::Routine Animate();
};

}  // namespace KodoExtension::Animation
