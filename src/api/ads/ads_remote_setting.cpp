/*
 * Converts the ad rules to and from JSON with stricter reading than the library's own number
 * conversions, which cast without a range check. from_json fills a fresh record through the Read
 * overloads, one per member type, and copies it out only when every field has passed. A refusal
 * leaves through WrongType or OutOfRange.
 */
#include "api/ads/ads_remote_setting.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace API::Ads {
namespace {

using nlohmann::json;

// Throws the library's own exception type, so one catch of nlohmann::json::exception covers syntax
// errors and refused fields, as AdManager relies on.
[[noreturn]] void WrongType(const char* name, const json& v, const char* type) {
  throw json::type_error::create(
      302, std::string("ad settings field \"") + name + "\" is " + v.type_name() + ", not " + type, nullptr);
}

[[noreturn]] void OutOfRange(const char* name, const json& v, const char* type) {
  throw json::out_of_range::create(
      406, std::string("ad settings field \"") + name + "\" is " + v.dump() + ", out of range for " + type,
      nullptr);
}

// An absent key leaves `out` as it is, which here means the default. A key present with null is
// not absent: it is refused as a wrong type.
void Read(const json& j, const char* name, bool& out) {
  const auto it = j.find(name);
  if (it == j.end()) return;
  if (!it->is_boolean()) WrongType(name, *it, "a bool");
  out = it->get<bool>();
}

void Read(const json& j, const char* name, int& out) {
  const auto it = j.find(name);
  if (it == j.end()) return;
  // is_number_integer() is also true for unsigned values, hence the second test. The parser stores
  // -5 as signed and 5 as unsigned, so parsed text comes here only when negative.
  if (it->is_number_integer() && !it->is_number_unsigned()) {
    const auto v = it->get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) OutOfRange(name, *it, "an int");
    out = static_cast<int>(v);
  } else if (it->is_number_unsigned()) {
    // Compared at full width, since a cast could wrap: 4294967297 would turn into 1.
    if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) OutOfRange(name, *it, "an int");
    out = static_cast<int>(it->get<std::uint64_t>());
  } else if (it->is_number_float()) {
    // Compared as doubles before any conversion: casting an out-of-range double is undefined.
    const double d = it->get<double>();
    // 5.0 is accepted as 5 and 5.5 is refused. 3e9 is whole, so it passes here and fails the range
    // test below.
    if (d != std::trunc(d)) WrongType(name, *it, "a whole number");
    if (!(d >= INT_MIN && d <= INT_MAX)) OutOfRange(name, *it, "an int");
    out = static_cast<int>(d);
  } else {
    WrongType(name, *it, "an int");
  }
}

void Read(const json& j, const char* name, float& out) {
  const auto it = j.find(name);
  if (it == j.end()) return;
  if (!it->is_number()) WrongType(name, *it, "a float");
  const double d = it->get<double>();
  // Written as a negated comparison so that NaN is refused too. 1e39 fits a double but not a
  // float, and is refused.
  if (!(std::fabs(d) <= FLT_MAX)) OutOfRange(name, *it, "a float");
  out = static_cast<float>(d);
}

}  // namespace

void to_json(json& j, const AdsRemoteSetting& s) {
  // These keys must match the names in from_json: a stored key spelt differently would silently
  // read back as the default.
  j = json{{"IsShowBanner", s.IsShowBanner},
           {"IsBannerInStart", s.IsBannerInStart},
           {"MaxClickBanner", s.MaxClickBanner},
           {"TimeBetweenShowFull", s.TimeBetweenShowFull},
           {"MaxClickFull", s.MaxClickFull},
           {"MaxClickVideo", s.MaxClickVideo},
           {"IsShowAOA", s.IsShowAOA},
           {"MaxTimeLoadAOAInStart", s.MaxTimeLoadAOAInStart},
           {"TimeBetweenRefocusShow", s.TimeBetweenRefocusShow},
           {"IsRefocusShowAds", s.IsRefocusShowAds},
           {"SkipAOAInFirstTimeLogin", s.SkipAOAInFirstTimeLogin}};
}

void from_json(const json& j, AdsRemoteSetting& s) {
  if (!j.is_object()) {
    throw json::type_error::create(302, std::string("ad settings are ") + j.type_name() + ", not an object",
                                   nullptr);
  }
  AdsRemoteSetting read;  // absent fields take the defaults, whatever `s` held
  Read(j, "IsShowBanner", read.IsShowBanner);
  Read(j, "IsBannerInStart", read.IsBannerInStart);
  Read(j, "MaxClickBanner", read.MaxClickBanner);
  Read(j, "TimeBetweenShowFull", read.TimeBetweenShowFull);
  Read(j, "MaxClickFull", read.MaxClickFull);
  Read(j, "MaxClickVideo", read.MaxClickVideo);
  Read(j, "IsShowAOA", read.IsShowAOA);
  Read(j, "MaxTimeLoadAOAInStart", read.MaxTimeLoadAOAInStart);
  Read(j, "TimeBetweenRefocusShow", read.TimeBetweenRefocusShow);
  Read(j, "IsRefocusShowAds", read.IsRefocusShowAds);
  Read(j, "SkipAOAInFirstTimeLogin", read.SkipAOAInFirstTimeLogin);
  // Reached only if no field threw, so a refused record leaves `s` untouched.
  s = read;
}

}  // namespace API::Ads
