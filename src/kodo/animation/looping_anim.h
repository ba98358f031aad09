#pragma once
// A decorative animation that starts by itself and runs until Stop or destruction. It starts at its
// first frame (autoPlay), or on every enable instead (startInEnable). Disabling does not stop it.
// Derived classes that override OnFirstFrame or OnEnable call these.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace KodoExtension::Animation {

class LoopingAnim : public engine::Component {
 public:
  bool autoPlay = true;
  bool startInEnable = false;

  virtual void Play() = 0;
  virtual void Stop() = 0;

  void OnFirstFrame() override {
    if (autoPlay && !startInEnable) Play();
  }
  void OnEnable() override {
    if (startInEnable) Play();
  }

  static void Reflect(engine::TypeBuilder<LoopingAnim>& t) {
    t.Field("autoPlay", &LoopingAnim::autoPlay).Field("startInEnable", &LoopingAnim::startInEnable);
  }
};

}  // namespace KodoExtension::Animation
