#pragma once
// The ad timing rules, as they arrive from remote configuration and are kept under "Settings".
// Member names are the JSON keys.
#include <nlohmann/json.hpp>

namespace API::Ads {

struct AdsRemoteSetting {
  // Banner Settings
  bool IsShowBanner = true;
  bool IsBannerInStart = true;
  int MaxClickBanner = 3;
  // Inter & Reward Video Settings
  int TimeBetweenShowFull = 20;  // seconds of real time
  int MaxClickFull = 3;
  int MaxClickVideo = 3;
  // AOA Settings
  bool IsShowAOA = true;
  float MaxTimeLoadAOAInStart = 10;  // seconds
  int TimeBetweenRefocusShow = 5;    // seconds
  bool IsRefocusShowAds = true;
  bool SkipAOAInFirstTimeLogin = false;

  bool operator==(const AdsRemoteSetting&) const = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AdsRemoteSetting, IsShowBanner, IsBannerInStart, MaxClickBanner,
                                                TimeBetweenShowFull, MaxClickFull, MaxClickVideo, IsShowAOA,
                                                MaxTimeLoadAOAInStart, TimeBetweenRefocusShow, IsRefocusShowAds,
                                                SkipAOAInFirstTimeLogin)

/// Ad types as the analytics events name them.
struct AdName {
  static constexpr const char* Inter = "interstitial";
  static constexpr const char* Reward = "rewarded";
  static constexpr const char* AOA = "aoa";
};

}  // namespace API::Ads
