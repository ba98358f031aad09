/*
 * Runs a countdown as a routine on KodoEManager: it shows the remaining seconds, lowers them after
 * each display, waits a real second and calls finish once none are left. CountDown starts it and
 * StopCountDown pauses or ends it. The routine shares currentSecond_ and isStop with these methods
 * and reads them afresh at each step.
 */
#include "kodo/gui/ui/timer.h"

#include <cstdio>

#include "engine/core/scene_object.h"
#include "kodo/core/kodo_e_manager.h"

namespace KodoExtension::GUI {

void Timer::Reflect(engine::TypeBuilder<Timer>& t) {
  // Not "type": templates use that key for the component class.
  t.Field("timerType", &Timer::type).Field("countDownText", &Timer::countDownText);
}

// The largest unit is not wrapped: 3725 seconds give "01:02:05" as hour but "62:05" as minute.
// Negative input counts as 0.
std::string Timer::GetCountDownFormat(int second, TimerType type) {
  char buffer[32];
  if (second < 0) second = 0;
  switch (type) {
    case TimerType::hour:
      std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", second / 3600, second % 3600 / 60, second % 60);
      return buffer;
    case TimerType::minute:
      std::snprintf(buffer, sizeof buffer, "%02d:%02d", second / 60, second % 60);
      return buffer;
    case TimerType::second:
      break;
  }
  return std::to_string(second);
}

void Timer::CountDown(int second, std::function<void()> finish) {
  if (!countDownText) countDownText = sceneObject().GetComponent<engine::ui::Text>();
  currentSecond_ = second;
  isStop = false;
  KodoEManager* host = KodoEManager::Ins();
  // The old routine goes first; two at once would both lower currentSecond_.
  host->StopRoutine(ieCountDown_);
  ieCountDown_ = host->StartRoutine(Run(engine::Ref<Timer>(this), std::move(finish)));
}

void Timer::StopCountDown(bool completely) {
  if (!completely) {
    isStop = true;
    return;
  }
  if (KodoEManager* host = KodoEManager::Ins()) host->StopRoutine(ieCountDown_);
  ieCountDown_ = {};
}

bool Timer::IsRunning() const { return ieCountDown_.IsRunning(); }

void Timer::OnDestroy() { StopCountDown(true); }

engine::Routine Timer::Run(engine::Ref<Timer> self, std::function<void()> finish) {
  // The timer may go while its countdown runs on the manager: every step checks it is still there.
  while (self && self->currentSecond_ > 0) {
    if (engine::ui::Text* text = self->countDownText.Get())
      text->SetText(GetCountDownFormat(self->currentSecond_, self->type));
    // Lowered before the wait, so while 3 is on screen CurrentSecond() already returns 2.
    --self->currentSecond_;
    co_await engine::WaitRealSeconds(1);
    if (!self) co_return;
    if (self->isStop) {
      auto stopped = [self] { return !self || !self->isStop; };
      co_await engine::WaitUntil(stopped);
    }
  }
  if (!self) co_return;
  // Cleared before finish runs, so that a finish which calls CountDown again keeps the handle of
  // the new countdown.
  self->ieCountDown_ = {};
  if (finish) finish();
}

}  // namespace KodoExtension::GUI
