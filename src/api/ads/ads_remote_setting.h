#pragma once
// The ad timing rules, as they arrive from remote configuration and are kept under "Settings".
// Member names are the JSON keys. Reading takes each absent key as its default here; a present one
// must be of the member's type and in its range (an int field takes integral numbers only), else
// the whole record is refused with a nlohmann::json::exception naming the field.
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

void to_json(nlohmann::json& j, const AdsRemoteSetting& s);
void from_json(const nlohmann::json& j, AdsRemoteSetting& s);

/// Ad types as the analytics events name them.
struct AdName {
  static constexpr const char* Inter = "interstitial";
  static constexpr const char* Reward = "rewarded";
  static constexpr const char* AOA = "aoa";
};

}  // namespace API::Ads
