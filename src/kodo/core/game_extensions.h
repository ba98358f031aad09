#pragma once
// The app's start-up hook (frame rate, screen sleep, first launch of the day) and the rules that
// decide when the rating prompt is offered. Stored values go through PlayerDatas.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/time/date_time.h"

namespace KodoExtension {

class GameExtensions {
 public:
  /// Set by CheckFirstSession: this launch is the first of its calendar day.
  static inline bool IsFirstSessionInDay = false;

  /// Raised by RateApp when the rating screen should open; the screen layer subscribes.
  static inline engine::Event<> OnShowRateGUI;

  /// Opens web addresses; Application::OpenURL unless replaced (tests record instead).
  using UrlOpener = std::function<bool(const std::string& url)>;
  static void SetUrlOpener(UrlOpener opener);

  /// Run once after the scene has loaded: logs "KodoExtension init game" in green, sets the frame
  /// rate, keeps the screen on and counts the first launch of the day.
  static void OnGameStart();
  /// Target frame rate := the screen's refresh rate.
  static void SetMobileFPS();
  /// CheckFirstSession(now) with the current local time.
  static void CheckFirstSession();
  /// IsFirstSessionInDay := `now` lies on a later calendar day than the last login; if so DayLogin
  /// grows by one. The last login becomes `now` on every call.
  static void CheckFirstSession(const engine::DateTime& now);

  /// RateCount + 1; raises OnShowRateGUI when CanRate() and the app has not been rated.
  static void RateApp();
  /// True exactly when RateCount is 1 or 5.
  static bool CanRate();
  /// Marks the app rated and opens its store page (in the system browser on a desktop; without one the
  /// address is logged).
  static void OpenGoogleStore();
  /// The authored address (StorePageConfig, "Datas/Configs/StorePage") with the URL-encoded package
  /// identifier for "{0}"; empty, with an error line, when the address is missing.
  static std::string StorePageUrl();

  /// The product name in lower case with every space replaced by "_".
  static std::string ProductNameSimplified();
};

}  // namespace KodoExtension
