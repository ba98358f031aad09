#pragma once
// App-wide stored values of the utility library. Each getter reads and each setter writes the current
// settings store at the moment of the call; nothing is cached. Getter Name(), setter SetName(value).
#include "engine/core/event.h"
#include "engine/time/date_time.h"

namespace KodoExtension {

class PlayerDatas {
 public:
  /// Raised by SetCanVibrate with the value read back from the store.
  static inline engine::Event<bool> OnChangeVibrateSettingCallback;

  /// "can_vibrate", default true.
  static bool CanVibrate();
  static void SetCanVibrate(bool value);
  /// "is_rated_app", default false.
  static bool IsRatedApp();
  static void SetIsRatedApp(bool value);
  /// "rate_count", default 0.
  static int RateCount();
  static void SetRateCount(int value);
  /// "last_time_login", default 00:00 of 1 January of year 1.
  static engine::DateTime LastTimeLogin();
  static void SetLastTimeLogin(const engine::DateTime& value);
  /// "day_login", default 0.
  static int DayLogin();
  static void SetDayLogin(int value);
};

}  // namespace KodoExtension
