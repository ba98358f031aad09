#pragma once
// The game's door to ads. This build has no mediation SDK, so the manager always runs in
// development mode: no ad is shown, interstitials complete on the next frame and rewarded
// requests succeed at once. The timing rules still arrive from remote configuration and are kept.
#include <functional>
#include <string>

#include "api/ads/ad_info.h"
#include "api/ads/ads_remote_setting.h"
#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "kodo/core/singleton.h"

namespace API::Ads {

struct AdManagerConfig {
  /// Remote-configuration key whose value is the JSON of AdsRemoteSetting.
  std::string RemoteConfigKey = "test_android";
  static void Reflect(engine::TypeBuilder<AdManagerConfig>& t) {
    t.Field("RemoteConfigKey", &AdManagerConfig::RemoteConfigKey);
  }
};

class AdManager : public KodoExtension::Singleton<AdManager> {
 public:
  /// Development mode: no ad is shown and rewarded requests succeed at once. Without an ad SDK in
  /// this build the manager behaves so whatever the flag says. Games also read it to offer their
  /// development tools, so it starts on only in builds with assertions.
#ifdef NDEBUG
  bool IsCheating = false;
#else
  bool IsCheating = true;
#endif
  bool showLog = true;
  AdManagerConfig AndroidConfigs;
  /// The rules in force; the authored value is the fallback.
  AdsRemoteSetting RemoteSettings;

  static void Reflect(engine::TypeBuilder<AdManager>& t);

  const AdManagerConfig& Configs() const { return AndroidConfigs; }
  bool SettingComplete() const { return settingComplete_; }
  bool IsAdsInited() const { return false; }
  bool IsAOAShowed() const { return aoaShowed_; }
  bool IsAdsLeaveApp() const { return false; }
  bool IsInterReady() const { return false; }
  bool IsRewardedReady() const { return false; }

  void ShowBanner();
  void HideBanner();
  /// `callback` runs once, on the next frame (no interstitial is shown).
  void ShowFull(const std::string& location, std::function<void()> callback);
  /// `callback(true)` at once: development mode grants the reward.
  void ShowRewardedVideo(const std::string& location, std::function<void(bool)> callback);
  void ShowAppOpen(const std::string& location);
  void ResetTimeShowFull();

  static inline engine::Event<> OnInitilized;
  static inline engine::Event<const std::string&, const std::string&, bool> OnCallShowAds;
  static inline engine::Event<const std::string&, const std::string&> OnShowAdsSucess;
  static inline engine::Event<const std::string&, const std::string&> OnClickAds;
  static inline engine::Event<> OnInterShowed;
  static inline engine::Event<> OnVideoShowed;
  static inline engine::Event<const AdInfo&> OnApplovinAdsRevenuePaid;

  void SetUp() override;

 private:
  void OnFirebaseInitComplete();
  void Log(const std::string& text) const;
  engine::Routine CompleteFull();

  bool settingComplete_ = false;
  bool aoaShowed_ = false;
  double lastTimeShowFull_ = 0;
  std::function<void()> onFullClosed_;
};

}  // namespace API::Ads
