#pragma once
// A short line near the top of the screen when progress stops being saved (and where), and when it is
// saved again. It polls the settings store's status every frame (a compare) and shows each change once,
// for a few seconds of real time; it never catches touches.
#include <cstdint>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/store/settings_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"

class SaveNoticeS : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> message;
  /// Fades the whole notice (strip and text).
  engine::Ref<engine::ui::UIGroup> group;
  /// Seconds a notice stays, fade included. [> 0]
  float showSeconds = 5;
  /// Seconds of fading out at the end. [>= 0]
  float fadeSeconds = 0.5f;

  /// The line for a status; empty when there is nothing to tell (saving, as from the start).
  static std::string NoticeText(const engine::SaveStatus& status);

  void OnCreate() override;
  void FrameTick() override;
  bool Showing() const { return left_ > 0; }

  static void Reflect(engine::TypeBuilder<SaveNoticeS>& t) {
    t.Field("message", &SaveNoticeS::message)
        .Field("group", &SaveNoticeS::group)
        .Field("showSeconds", &SaveNoticeS::showSeconds)
        .Field("fadeSeconds", &SaveNoticeS::fadeSeconds);
  }

 private:
  void SetAlpha(float alpha);

  std::uint64_t seen_ = 0;
  float left_ = 0;
};
