/*
 * Shows a notice when the settings store's status changes, then fades it out. FrameTick compares
 * the store's change counter with seen_; a new value with a text to tell restarts the countdown in
 * left_, and the group's alpha is worked out from the time left.
 */
#include "game/gui/save_notice_s.h"

#include <algorithm>

#include "engine/core/time.h"

std::string SaveNoticeS::NoticeText(const engine::SaveStatus& status) {
  using State = engine::SaveStatus::State;
  switch (status.state) {
    case State::ReadOnly:
      return "无法保存进度: " + status.folder;
    case State::WritesFailing:
      return "无法保存进度, 稍后重试: " + status.folder;
    // With no change counted yet, saving is the normal start and gets no notice; after a change it
    // means that saving works again.
    case State::Saving:
      return status.changes > 0 ? "进度已保存" : "";
  }
  return "";
}

void SaveNoticeS::OnCreate() {
  left_ = 0;
  SetAlpha(0);
}

void SaveNoticeS::FrameTick() {
  const engine::SaveStatus& status = engine::SettingsStore::Current().Status();
  if (status.changes != seen_) [[unlikely]] {
    seen_ = status.changes;
    std::string text = NoticeText(status);
    if (!text.empty()) {
      if (engine::ui::Text* t = message.Get()) t->SetText(std::move(text));
      left_ = std::max(showSeconds, 0.01f);
    }
  }
  if (left_ <= 0) return;
  // Real time: the notice goes on its own while the game is paused.
  left_ -= engine::Time::unscaledDeltaTime();
  // With fadeSeconds 0.5 the notice is fully opaque until half a second is left; at 0.25 left its
  // alpha is 0.5. A fadeSeconds of 0 skips the division and the notice just disappears.
  SetAlpha(left_ <= 0 ? 0 : (fadeSeconds > 0 ? std::min(1.0f, left_ / fadeSeconds) : 1.0f));
}

void SaveNoticeS::SetAlpha(float alpha) {
  if (engine::ui::UIGroup* g = group.Get()) g->SetAlpha(alpha);
}
