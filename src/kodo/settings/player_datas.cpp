/*
 * Gives typed access to a handful of stored player values, each under its own fixed key. Booleans
 * and the date go through SettingsStoreExtension, which encodes them, while the counters use the
 * store's ints directly.
 */
#include "kodo/settings/player_datas.h"

#include "engine/store/settings_store.h"
#include "kodo/settings/settings_store_extension.h"

namespace KodoExtension {
namespace {

// These strings identify the saved data: after a rename, existing values are no longer found and
// the getters return their defaults.
constexpr const char* kCanVibrate = "can_vibrate";
constexpr const char* kIsRatedApp = "is_rated_app";
constexpr const char* kRateCount = "rate_count";
constexpr const char* kLastTimeLogin = "last_time_login";
constexpr const char* kDayLogin = "day_login";

}  // namespace

bool PlayerDatas::CanVibrate() { return SettingsStoreExtension::GetBool(kCanVibrate, true); }

// The write comes before the event, so a listener that calls CanVibrate() already sees the new
// setting.
void PlayerDatas::SetCanVibrate(bool value) {
  SettingsStoreExtension::SetBool(kCanVibrate, value);
  OnChangeVibrateSettingCallback.Invoke(CanVibrate());
}

bool PlayerDatas::IsRatedApp() { return SettingsStoreExtension::GetBool(kIsRatedApp, false); }
void PlayerDatas::SetIsRatedApp(bool value) { SettingsStoreExtension::SetBool(kIsRatedApp, value); }

int PlayerDatas::RateCount() { return engine::SettingsStore::Current().GetInt(kRateCount, 0); }
void PlayerDatas::SetRateCount(int value) { engine::SettingsStore::Current().SetInt(kRateCount, value); }

// The default also comes back when the stored text cannot be read as a date.
engine::DateTime PlayerDatas::LastTimeLogin() {
  return SettingsStoreExtension::GetDateTime(kLastTimeLogin, engine::DateTime());
}
void PlayerDatas::SetLastTimeLogin(const engine::DateTime& value) {
  SettingsStoreExtension::SetDateTime(kLastTimeLogin, value);
}

int PlayerDatas::DayLogin() { return engine::SettingsStore::Current().GetInt(kDayLogin, 0); }
void PlayerDatas::SetDayLogin(int value) { engine::SettingsStore::Current().SetInt(kDayLogin, value); }

}  // namespace KodoExtension
