#pragma once
// The mediation SDK's report of one paid ad impression; revenue in US dollars.
#include <string>

namespace API::Ads {

struct AdInfo {
  std::string networkName;
  std::string adUnitIdentifier;
  std::string placement;
  std::string adFormat;
  double revenue = 0;
  // From the SDK's configuration rather than the ad itself: the mediation platform's name and the
  // device's country code.
  std::string mediationPlatform;
  std::string countryCode;
};

}  // namespace API::Ads
