#pragma once
// The game's single door to the analytics service. Event names are normalised, held (in order) until
// the first remote-configuration fetch has completed, then forwarded. On its own it reports the ad
// manager's events, engagement thresholds (real time), the daily login and the three-ads milestones.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "api/ads/ad_info.h"
#include "api/analytics/analytics_service.h"
#include "api/analytics/parameter.h"
#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "kodo/core/singleton.h"

namespace API::LogEvent {

/// What the analytics service is built from.
struct AnalyticsServiceConfig {
  /// Folder of analytics.jsonl (SetDataDirectory); empty when the app gave none.
  std::string dataDirectory;
  /// Upload address (override, else the "analytics_url" setting); empty: no upload.
  std::string uploadUrl;
};

class FirebaseLogger : public KodoExtension::Singleton<FirebaseLogger> {
 public:
  using ServiceFactory = std::function<std::unique_ptr<AnalyticsService>(const AnalyticsServiceConfig&)>;
  static constexpr const char* kUploadAddressKey = "analytics_url";

  /// A log line for each event and ad report.
  bool showLog = true;
  /// Engagement thresholds in minutes of real time, consumed from the front.
  std::vector<int> engagementTimes{3, 5, 8, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 90, 120, 150};
  /// Real time (seconds since start) at set-up.
  double timeOpen = 0;
  /// Interstitials and rewarded videos displayed in this run.
  int interShowCount = 0;
  int rewardShowCount = 0;

  /// Raised at every LogEvent call, before anything else, with the name as given.
  static inline engine::Event<const std::string&, const std::vector<Parameter>&> OnLogEventCalled;

  /// Sends an event; without a logger in the scene it is dropped with a warning naming it.
  static void LogEvent(const std::string& eventName);
  static void LogEvent(const std::string& eventName, const Parameter& param);
  static void LogEvent(const std::string& eventName, const std::vector<Parameter>& params);
  /// For LogEvent(name, {{"id", id}, {"placement", "shop"}}). One parameter is written Parameter(...):
  /// a bare {"id", id} is ambiguous.
  static void LogEvent(const std::string& eventName, std::initializer_list<Parameter> params) {
    LogEvent(eventName, std::vector<Parameter>(params));
  }
  /// Sends the event without parameters when `count` equals `compareCount`.
  static void TryLog(const std::string& eventName, int count, int compareCount);

  /// Runs `callback` once the analytics service is initialised (at once when it already is).
  void WaitForFirebaseInit(std::function<void()> callback);
  bool IsFirebaseInited() const { return service_ != nullptr; }
  /// The service events go to; null until initialised.
  AnalyticsService* service() const { return service_.get(); }
  /// Events waiting for the first remote fetch.
  std::size_t heldEventCount() const { return held_.size(); }

  /// Folder of analytics.jsonl, given by the app before the scene loads (tests pass a temp dir).
  static void SetDataDirectory(std::string path);
  /// Upload address that wins over the "analytics_url" setting (the app's --analytics-url); empty
  /// clears it.
  static void SetUploadAddressOverride(std::string url);
  /// Builds the service at initialisation; empty restores the on-device LocalAnalyticsService.
  static void SetServiceFactory(ServiceFactory factory);

  void SetUp() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void FrameTick() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<FirebaseLogger>& t) {
    t.Field("showLog", &FirebaseLogger::showLog).Field("engagementTimes", &FirebaseLogger::engagementTimes);
  }

 private:
  struct HeldEvent {
    std::string name;
    std::vector<Parameter> params;
  };

  void Send(const std::string& eventName, const std::vector<Parameter>& params);
  /// `line`: room for the log line, reused.
  void Forward(const std::string& name, const std::vector<Parameter>& params, std::string& line);
  engine::Routine InitWhenFetched();
  void InitService();
  void Print(const std::string& text) const;
  static AnalyticsServiceConfig CurrentConfig();

  void HandleCallShowAds(const std::string& adType, const std::string& placement, bool hasAds);
  void HandleShowAdsSuccess(const std::string& adType, const std::string& placement);
  void HandleClickAds(const std::string& adType, const std::string& placement);
  void HandleAdRevenue(const Ads::AdInfo& info);
  void HandleInterShowed();
  void HandleVideoShowed();

  static inline std::string dataDirectory_;
  static inline std::string uploadOverride_;
  static inline ServiceFactory factory_;

  std::unique_ptr<AnalyticsService> service_;
  std::vector<HeldEvent> held_;
  std::vector<std::function<void()>> initCallbacks_;
  engine::RoutineHandle initRoutine_;
  // The normalised name and the log line of the event being sent, kept with their room so that an
  // event on a warm frame allocates nothing; an event sent from inside another gets its own.
  std::string nameScratch_;
  std::string lineScratch_;
  bool sending_ = false;
};

}  // namespace API::LogEvent
