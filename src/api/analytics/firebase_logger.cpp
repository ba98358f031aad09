/*
 * Carries game events to an analytics service and holds them back until the remote configuration
 * has been fetched. The static LogEvent overloads end in the one taking a list, which raises
 * OnLogEventCalled and hands the event to the scene's logger; Send normalises the name, then
 * queues the event or passes it to Forward. SetUp starts a routine that ends in InitService, which
 * builds and configures the service, releases the held events and then runs the waiting callbacks.
 * The data directory, address override and factory are static and read during InitService, so they
 * must be set before it runs.
 */
#include "api/analytics/firebase_logger.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "api/ads/ad_manager.h"
#include "api/analytics/firebase_analitics_extension.h"
#include "api/analytics/local_analytics_service.h"
#include "api/remote_config/remote_config_manager.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/net/http_client.h"
#include "engine/store/settings_store.h"
#include "kodo/core/game_extensions.h"
#include "kodo/core/kodo_logger.h"
#include "kodo/settings/player_datas.h"

namespace API::LogEvent {
namespace {

constexpr const char* kPrefix = "[FirebaseLogger] ";
constexpr double kSessionTimeoutSeconds = 30 * 60;

// Made at start-up with their room, so that the first event of a run allocates no more than a later
// one (main thread only).
std::vector<Parameter> g_oneParameter(1);
std::string g_droppedLine = [] {
  std::string s;
  s.reserve(256);
  return s;
}();

// The flag travels as text, so these exact spellings end up in the has_ads parameter as well as in
// the log.
const char* BoolText(bool value) { return value ? "True" : "False"; }

// The match is exact and in lower case, slashes included.
bool IsHttpAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Gives "name (a: x, b: 1.500000)" for a text and a number parameter, and the bare name without
// brackets for an empty list.
void AppendDescription(const std::string& name, const std::vector<Parameter>& params, std::string& text) {
  text += name;
  for (std::size_t i = 0; i < params.size(); ++i) {
    text += i == 0 ? " (" : ", ";
    text += params[i].name;
    text += ": ";
    if (const auto* s = std::get_if<std::string>(&params[i].value)) {
      text += *s;
    } else {
      char number[64];  // as std::to_string writes it, without a string of its own
      const int n = std::snprintf(number, sizeof number, "%f", std::get<double>(params[i].value));
      // snprintf returns the full length even when it had to cut: 1e100 needs 108 characters, so n
      // is 108 while the buffer holds 63 and the terminator. Without the cap, append would read
      // past the array.
      if (n > 0) text.append(number, std::min(static_cast<std::size_t>(n), sizeof number - 1));
    }
  }
  if (!params.empty()) text += ")";
}

}  // namespace

void FirebaseLogger::LogEvent(const std::string& eventName) {
  static const std::vector<Parameter> kNone;
  LogEvent(eventName, kNone);
}

void FirebaseLogger::LogEvent(const std::string& eventName, const Parameter& param) {
  // One parameter is the common case (a death, a checkpoint): its list is kept and assigned over, so
  // its strings keep their room. Main thread only, like every call here; a call from inside another
  // (a subscriber sending its own) gets a list of its own.
  static bool inUse = false;
  // The outer call still passes g_oneParameter by reference to its subscribers and to Send, so
  // assigning over it here would change the parameter of an event that is not finished.
  if (inUse) {
    LogEvent(eventName, std::vector<Parameter>{param});
    return;
  }
  inUse = true;
  g_oneParameter.front() = param;
  LogEvent(eventName, g_oneParameter);
  inUse = false;
}

void FirebaseLogger::LogEvent(const std::string& eventName, const std::vector<Parameter>& params) {
  // Subscribers come before the logger check, so they also hear events that are dropped below or
  // held in Send.
  OnLogEventCalled.Invoke(eventName, params);
  FirebaseLogger* logger = Ins();
  if (!logger) {
    // Scenes without a logger (tests, benchmarks) send events on warm frames too: the line is built
    // in a string that keeps its room (main thread only).
    std::string& line = g_droppedLine;
    line.assign(kPrefix);
    line += "No FirebaseLogger in the scene: event \"";
    line += eventName;
    line += "\" dropped";
    engine::Log::Warning(line);
    return;
  }
  logger->Send(eventName, params);
}

// Tests for equality, not for a threshold, so a counter that only grows triggers the event a
// single time, at the moment it hits compareCount.
void FirebaseLogger::TryLog(const std::string& eventName, int count, int compareCount) {
  if (count == compareCount) LogEvent(eventName);
}

void FirebaseLogger::WaitForFirebaseInit(std::function<void()> callback) {
  // An empty std::function would throw when called, so it is refused here instead of failing later
  // inside InitService.
  if (!callback) return;
  // Once the service exists the callback runs on the caller's stack, before this method returns.
  // That also covers a callback registered from within another callback during InitService.
  if (IsFirebaseInited()) {
    callback();
  } else {
    initCallbacks_.push_back(std::move(callback));
  }
}

void FirebaseLogger::SetDataDirectory(std::string path) { dataDirectory_ = std::move(path); }
void FirebaseLogger::SetUploadAddressOverride(std::string url) { uploadOverride_ = std::move(url); }
void FirebaseLogger::SetServiceFactory(ServiceFactory factory) { factory_ = std::move(factory); }

void FirebaseLogger::SetUp() {
  nameScratch_.reserve(64);
  lineScratch_.reserve(256);
  initRoutine_ = StartRoutine(InitWhenFetched());

  Ads::AdManager::OnCallShowAds.Subscribe(this, &FirebaseLogger::HandleCallShowAds);
  Ads::AdManager::OnShowAdsSucess.Subscribe(this, &FirebaseLogger::HandleShowAdsSuccess);
  Ads::AdManager::OnClickAds.Subscribe(this, &FirebaseLogger::HandleClickAds);
  Ads::AdManager::OnApplovinAdsRevenuePaid.Subscribe(this, &FirebaseLogger::HandleAdRevenue);
  Ads::AdManager::OnInterShowed.Subscribe(this, &FirebaseLogger::HandleInterShowed);
  Ads::AdManager::OnVideoShowed.Subscribe(this, &FirebaseLogger::HandleVideoShowed);

  // Zero point for the engagement thresholds: FrameTick measures from here, not from the start of
  // the process.
  timeOpen = engine::Time::unscaledTime();
}

// The IsRunning test keeps a second routine from waiting beside the first; each would reach
// InitService, and the later one would replace the service.
void FirebaseLogger::OnEnable() {
  // Deactivation stops routines: a logger switched back on must still wait for the fetch.
  if (!IsFirebaseInited() && !initRoutine_.IsRunning()) initRoutine_ = StartRoutine(InitWhenFetched());
}

void FirebaseLogger::OnFirstFrame() {
  if (KodoExtension::GameExtensions::IsFirstSessionInDay) {
    LogEvent("player_login", Parameter("day_login", std::to_string(KodoExtension::PlayerDatas::DayLogin())));
  }
}

// Looks at the front threshold only and sends at most one event per frame, so the list must be
// ascending: with {5, 3} the 3 would not be reported until the 5 had passed.
void FirebaseLogger::FrameTick() {
  if (engagementTimes.empty()) return;
  const int minutes = engagementTimes.front();
  // Strictly greater: the default first threshold of 3 fires once more than 180 seconds have
  // passed since timeOpen.
  if (engine::Time::unscaledTime() - timeOpen > minutes * 60.0) {
    // Removed before the event is sent, so the threshold is already consumed when subscribers run;
    // the value was copied to minutes beforehand.
    engagementTimes.erase(engagementTimes.begin());
    LogEvent("engagement_each_session", Parameter("minute", std::to_string(minutes)));
  }
}

void FirebaseLogger::OnDestroy() {
  Singleton::OnDestroy();
  // Send fills held_ only while there is no service and InitService empties it, so anything left
  // here means initialisation never happened.
  if (!held_.empty()) {
    engine::Log::Warning(std::string(kPrefix) + std::to_string(held_.size()) +
                         " events were never sent: the remote configuration was not fetched in this run");
    held_.clear();
  }
  // Joins the service's writer thread, which writes out what is still queued.
  service_.reset();
}

void FirebaseLogger::Send(const std::string& eventName, const std::vector<Parameter>& params) {
  // Forward can lead back into Send through the log or the service while the outer call still uses
  // both scratch strings by reference. The inner call then works on its own locals and leaves the
  // outer name and line intact.
  const bool nested = sending_;
  std::string ownName, ownLine;
  std::string& name = nested ? ownName : nameScratch_;
  std::string& line = nested ? ownLine : lineScratch_;
  sending_ = true;
  FirebaseAnaliticsExtension::ToFireBaseEvent(eventName, name);
  if (IsFirebaseInited()) {
    Forward(name, params, line);
  } else {
    // The name is stored already normalised, which is why InitService can replay it through
    // Forward directly.
    held_.push_back({name, params});
  }
  // Puts back the earlier value, not false: when an inner call returns, the outer one is still
  // using the scratch strings and a further inner call must see that.
  sending_ = nested;
}

// Needs a non-null service_. Send checks for it, and InitService calls this only after building
// one.
void FirebaseLogger::Forward(const std::string& name, const std::vector<Parameter>& params,
                             std::string& line) {
  if (showLog) {
    line.assign(kPrefix);
    line += "Log event: ";
    AppendDescription(name, params, line);
    KodoExtension::KodoLogger::Log(line, engine::Color{0, 1, 0, 1});
  }
  service_->LogEvent(name, params);
}

engine::Routine FirebaseLogger::InitWhenFetched() {
  // The manager is looked up inside the condition, so it may appear in the scene later than this
  // logger; a null manager counts as not fetched yet.
  co_await engine::WaitUntil([] {
    const RemoteConfig::RemoteConfigManager* remote = RemoteConfig::RemoteConfigManager::Ins();
    return remote != nullptr && remote->IsFetchedDatas();
  });
  InitService();
}

AnalyticsServiceConfig FirebaseLogger::CurrentConfig() {
  AnalyticsServiceConfig config;
  config.dataDirectory = dataDirectory_;
  const bool fromOverride = !uploadOverride_.empty();
  std::string url =
      fromOverride ? uploadOverride_ : engine::SettingsStore::Current().GetString(kUploadAddressKey);
  if (!url.empty() && !IsHttpAddress(url)) {
    std::string source = "--analytics-url";
    if (!fromOverride) source = std::string("\"") + kUploadAddressKey + "\"";
    std::string message = kPrefix;
    message += "Analytics upload address " + source + " is not an http(s) address: ";
    // Redacted because the address may carry a key in its query string.
    message += engine::HttpClient::RedactedUrl(url) + "; events are not uploaded";
    engine::Log::Error(message);
    url.clear();
  }
  config.uploadUrl = std::move(url);
  return config;
}

void FirebaseLogger::InitService() {
  const AnalyticsServiceConfig config = CurrentConfig();
  if (factory_) service_ = factory_(config);
  // A factory that returns null falls back to the local service, so service_ is set from here on;
  // IsFirebaseInited and Forward depend on that.
  if (!service_) {
    if (factory_)
      engine::Log::Error(std::string(kPrefix) +
                         "The analytics service factory gave no service; using the local one");
    LocalAnalyticsOptions options;
    options.dataDirectory = config.dataDirectory;
    options.uploadUrl = config.uploadUrl;
    service_ = std::make_unique<LocalAnalyticsService>(std::move(options));
  }
  if (showLog) {
    Print(config.uploadUrl.empty()
              ? "Analytics ready (no upload)"
              : "Analytics ready, uploading to " + engine::HttpClient::RedactedUrl(config.uploadUrl));
  }
  // Collection is switched on first because LocalAnalyticsService drops other records while it is
  // off. With that service these four calls become its first records, ahead of the held events.
  service_->SetAnalyticsCollectionEnabled(true);
  service_->SetUserProperty("sign_up_method", "Google");
  service_->SetSessionTimeoutDuration(kSessionTimeoutSeconds);
  service_->LogLoginEvent();

  // Held events go out in the order they were sent, before anything sent from now on.
  std::vector<HeldEvent> held = std::move(held_);
  held_.clear();
  // sending_ is still false here, so an event sent from inside Forward would take lineScratch_; a
  // separate buffer keeps the two apart.
  std::string line;
  // OnLogEventCalled is not raised again: it already was when the event was first sent.
  for (const HeldEvent& e : held) Forward(e.name, e.params, line);

  // Callbacks run last, so events they send follow the held ones. Moving the list out first means
  // the loop does not walk a member that a callback could reach.
  std::vector<std::function<void()>> callbacks = std::move(initCallbacks_);
  initCallbacks_.clear();
  for (auto& callback : callbacks) callback();
}

void FirebaseLogger::Print(const std::string& text) const {
  KodoExtension::KodoLogger::Log(std::string(kPrefix) + text, engine::Color{0, 1, 0, 1});
}

// The ad type goes into the event name as given and Send tidies it: "Inter Video" makes
// "show_Inter Video_ads", which is sent as "show_inter_video_ads".
void FirebaseLogger::HandleCallShowAds(const std::string& adType, const std::string& placement, bool hasAds) {
  if (showLog)
    Print("Call show " + adType + "_ads at: " + placement + " (Has ads: " + BoolText(hasAds) + ")");
  LogEvent("show_" + adType + "_ads",
           {Parameter("has_ads", BoolText(hasAds)), Parameter("placement", placement)});
}

void FirebaseLogger::HandleShowAdsSuccess(const std::string& adType, const std::string& placement) {
  if (showLog) Print("Show " + adType + "_ads sucess at: " + placement);
  LogEvent("show_" + adType + "_ads_success", Parameter("placement", placement));
}

void FirebaseLogger::HandleClickAds(const std::string& adType, const std::string& placement) {
  if (showLog) Print("Click " + adType + "_ads at: " + placement);
  LogEvent("click_" + adType + "_ads", Parameter("placement", placement));
}

// The currency is a constant; info.revenue is passed on without conversion.
void FirebaseLogger::HandleAdRevenue(const Ads::AdInfo& info) {
  LogEvent("ad_impression", {
                                Parameter("ad_platform", info.mediationPlatform),
                                Parameter("ad_source", info.networkName),
                                Parameter("ad_unit_name", info.adUnitIdentifier),
                                Parameter("currency", "USD"),
                                Parameter("value", info.revenue),
                                Parameter("placement", info.placement),
                                Parameter("country_code", info.countryCode),
                                Parameter("ad_format", info.adFormat),
                            });
}

// Incremented before the comparison, so the third display gives 3 == 3 and sends the event, while
// the fourth compares 4 with 3 and does not.
void FirebaseLogger::HandleInterShowed() { TryLog("impdau_inter_passed", ++interShowCount, 3); }

// Counted apart from interstitials: two of those and one video reach neither milestone.
void FirebaseLogger::HandleVideoShowed() { TryLog("impdau_reward_passed", ++rewardShowCount, 3); }

}  // namespace API::LogEvent
