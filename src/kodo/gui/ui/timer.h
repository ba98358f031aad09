#pragma once
// A one-second countdown text. The countdown runs on the library's manager, so closing the screen
// that shows it does not stop it; CountDown again replaces the running one. The last value shown
// is 1, and `finish` comes one second after it.
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace KodoExtension::GUI {

enum class TimerType { hour = 0, minute = 1, second = 2 };

class Timer : public engine::Component {
 public:
  TimerType type = TimerType::second;
  engine::Ref<engine::ui::Text> countDownText;
  bool isStop = false;

  engine::ui::Text* CountDownText() const { return countDownText.Get(); }
  int CurrentSecond() const { return currentSecond_; }

  void CountDown(int second, std::function<void()> finish);
  void SetType(TimerType value) { type = value; }
  /// Takes effect at the next tick.
  void AddSecond(int n) { currentSecond_ += n; }
  /// Pauses, or with `completely` ends the countdown without calling its finish.
  void StopCountDown(bool completely);
  void ContinueCountDown() { isStop = false; }
  bool IsRunning() const;
  void OnDestroy() override;

  /// hour "HH:MM:SS", minute "MM:SS", second the plain number.
  static std::string GetCountDownFormat(int second, TimerType type);

  static void Reflect(engine::TypeBuilder<Timer>& t);

 private:
  static engine::Routine Run(engine::Ref<Timer> self, std::function<void()> finish);
  int currentSecond_ = 0;
  engine::RoutineHandle ieCountDown_;
};

}  // namespace KodoExtension::GUI

template <>
struct engine::EnumNames<KodoExtension::GUI::TimerType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<KodoExtension::GUI::TimerType, const char*>, 3> kValues{{
      {KodoExtension::GUI::TimerType::hour, "hour"},
      {KodoExtension::GUI::TimerType::minute, "minute"},
      {KodoExtension::GUI::TimerType::second, "second"},
  }};
};
