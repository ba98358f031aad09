/*
 * Answers ad requests without showing an ad, and keeps the timing rules current. SetUp starts from
 * the stored rules; when a remote fetch completes, a value that parses replaces them and is stored
 * under the same key for later reads. Interstitial callbacks wait in onFullClosed_ until
 * CompleteFull, or ShowFull itself, takes them out and runs them; rewarded callbacks run before
 * the call returns.
 */
#include "api/ads/ad_manager.h"

#include "api/remote_config/remote_config_helper.h"
#include "api/remote_config/remote_config_manager.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "kodo/core/kodo_logger.h"
#include "kodo/settings/settings_store_extension.h"

namespace API::Ads {
namespace {

constexpr const char* kSettingsKey = "Settings";

}  // namespace

void AdManager::Reflect(engine::TypeBuilder<AdManager>& t) {
  t.Field("IsCheating", &AdManager::IsCheating)
      .Field("showLog", &AdManager::showLog)
      .Field("AndroidConfigs", &AdManager::AndroidConfigs);
}

void AdManager::Log(const std::string& text) const {
  if (showLog) KodoExtension::KodoLogger::Log("[Ad Manager] " + text, engine::Color::Magenta());
}

void AdManager::SetUp() {
  RemoteConfig::RemoteConfigManager::OnFetchComplete.Subscribe(this, &AdManager::OnFirebaseInitComplete);
  // The current RemoteSettings goes in as the default value.
  RemoteSettings =
      KodoExtension::SettingsStoreExtension::GetValue<AdsRemoteSetting>(kSettingsKey, RemoteSettings);
  lastTimeShowFull_ = engine::Time::unscaledTime();
  // No SDK to start: the start-up app-open step is decided at once.
  ShowAppOpen("first_open");
}

void AdManager::OnFirebaseInitComplete() {
  std::string value = RemoteConfig::RemoteConfigHelper::GetString(AndroidConfigs.RemoteConfigKey);
  std::erase(value, '\r');
  Log("Remote settings arrived");
  Log("Key " + AndroidConfigs.RemoteConfigKey + ": " + RemoteConfig::LogText(value));
  if (value.empty()) {
    RemoteSettings =
        KodoExtension::SettingsStoreExtension::GetValue<AdsRemoteSetting>(kSettingsKey, RemoteSettings);
  } else {
    try {
      // The record is parsed in full before the assignment, so a throw leaves both RemoteSettings
      // and the store as they were.
      RemoteSettings = nlohmann::json::parse(value).get<AdsRemoteSetting>();
      KodoExtension::SettingsStoreExtension::SetValue(kSettingsKey, RemoteSettings);
    } catch (const nlohmann::json::exception& e) {
      // Keep the rules in force rather than half-applied ones.
      Log("Remote ad settings do not parse; keeping the current ones: " +
          RemoteConfig::LogText(e.what(), 200));
    }
  }
  lastTimeShowFull_ = engine::Time::unscaledTime();
  // Set after a parsed, an empty or a refused value alike: it tells that the fetch was handled,
  // not that new rules came.
  settingComplete_ = true;
}

void AdManager::ShowBanner() {}

void AdManager::HideBanner() { Log("Hide banner"); }

void AdManager::ShowFull(const std::string&, std::function<void()> callback) {
  onFullClosed_ = std::move(callback);
  // An inactive manager cannot wait a frame; the caller's flow must go on all the same.
  if (!StartRoutine(CompleteFull())) {
    // The exchange empties the member before the call, so a callback that itself calls ShowFull
    // does not have its new callback wiped.
    if (auto done = std::exchange(onFullClosed_, nullptr)) done();
  }
}

engine::Routine AdManager::CompleteFull() {
  co_await engine::NextFrame();
  if (auto done = std::exchange(onFullClosed_, nullptr)) done();
}

void AdManager::ShowRewardedVideo(const std::string& location, std::function<void(bool)> callback) {
  // Listeners hear of the request before the reward is given, and get false for readiness although
  // the callback receives true.
  OnCallShowAds.Invoke(AdName::Reward, location, IsRewardedReady());
  if (callback) callback(true);
}

void AdManager::ShowAppOpen(const std::string& location) {
  Log("Show AOA: " + location);
  Log("Cannot show AOA: development mode");
  // Set though nothing was shown, so IsAOAShowed() is true once SetUp has run.
  aoaShowed_ = true;
}

void AdManager::ResetTimeShowFull() { lastTimeShowFull_ = engine::Time::unscaledTime(); }

}  // namespace API::Ads
