#pragma once
// A notice that an opponent joined (green "连接") or left (red "断线"): it fades in on game time, stays
// for timeShow seconds of real time, fades out on game time and goes back to its pool. Pooled and
// reused: once a copy has shown the longest name, a notice allocates nothing.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "kodo/pool/recyclable_object.h"

namespace NPBot {

class ConnectText : public KodoExtension::RecyclableObject {
 public:
  engine::Ref<engine::ui::Text> text;
  /// Seconds of game time of each fade. [>= 0]
  float timeFade = 0.5f;
  /// Seconds of real time fully shown. [>= 0]
  float timeShow = 1;
  engine::Color connectColor{0, 1, 0, 1};
  engine::Color disconnectColor{1, 0, 0, 1};
  bool showUpperCase = false;

  /// Starts the notice for `name`: joining when `isConnect`, leaving otherwise.
  void Show(const std::string& name, bool isConnect);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRecycled() override;

  static void Reflect(engine::TypeBuilder<ConnectText>& t) {
    RecyclableObject::Reflect(t);
    t.Field("text", &ConnectText::text)
        .Field("timeFade", &ConnectText::timeFade)
        .Field("timeShow", &ConnectText::timeShow)
        .Field("connectColor", &ConnectText::connectColor)
        .Field("disconnectColor", &ConnectText::disconnectColor)
        .Field("showUpperCase", &ConnectText::showUpperCase);
  }

 private:
  engine::Tween Fade(float to);
  void FadeIn();
  void FadeOut();
  engine::Routine Hold();

  engine::Tween fade_;
  engine::RoutineHandle hold_;
  // Set from Show until the notice is parked: a notice cut short (its board hidden) ends when it is
  // shown again instead of staying on screen.
  bool running_ = false;
  bool interrupted_ = false;
};

}  // namespace NPBot
