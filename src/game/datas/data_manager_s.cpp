/*
 * Loads the catalogues in a routine started on the first frame, and reads and writes the player's
 * progress through the settings store. The setters for coins, name and camera settings store first
 * and raise their event afterwards, so a listener that reads back gets the new value. Bad stored
 * names and camera settings are corrected on each read, while the store keeps its raw value until
 * the next set. A change of the item in use arrives from the shop catalogues and is passed on as a
 * skin or vehicle event.
 */
#include "game/datas/data_manager_s.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/datas/settings_store_keys_s.h"
#include "kodo/settings/name_filter.h"

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }

// The camera settings are the raw values of their 0..1 sliders. A store edited by hand (or by an
// older version) may hold anything: read as the nearest setting, NaN as the default, and said once
// per bad value, since the camera and the settings screen read it often.
constexpr float kSettingDefault = 0.5f;

float ReadSetting(const char* key, float& lastReported) {
  const float stored = Store().GetFloat(key, kSettingDefault);
  if (stored >= 0 && stored <= 1) return stored;
  // NaN fails the range test above and never equals itself, so both the fallback and the repeat
  // check need isnan.
  const bool nan = std::isnan(stored);
  const float used = nan ? kSettingDefault : std::clamp(stored, 0.0f, 1.0f);
  const bool same = nan ? std::isnan(lastReported) : lastReported == stored;
  if (!same) {
    lastReported = stored;
    engine::Log::Warning(std::string("DataManagerS: the stored \"") + key + "\" holds " +
                         std::to_string(stored) + ", outside 0..1; read as " + std::to_string(used));
  }
  return used;
}

// NaN is replaced before clamping, because std::clamp finds it neither below 0 nor above 1 and
// would pass it through.
float CleanSetting(float value) {
  return std::isnan(value) ? kSettingDefault : std::clamp(value, 0.0f, 1.0f);
}

// In range, so nothing was reported yet.
float fovReported = 0.5f;
float sensitiveReported = 0.5f;

}  // namespace

void DataManagerS::OnFirstFrame() {
  ListShopDataS::OnChangeUsing.Subscribe(this, &DataManagerS::OnChangeUsing);
  StartRoutine(Load());
}

// `out` is written only after the wait, so it must outlive the routine; Load passes members of
// this object. A failed load leaves null there and is logged, not raised, so the catalogues after
// it still load.
template <class T>
engine::Routine DataManagerS::LoadCatalogue(const std::string& name, T** out) {
  const std::string path = std::string(kCatalogueRoot) + "/" + name;
  auto request = engine::Resources::Get().LoadAsync(path);
  auto loaded = [request] { return request->isDone; };
  co_await engine::WaitUntil(loaded);
  *out = request->As<T>();
  // The game goes on without it, but every later user of this catalogue will miss it.
  if (!*out && request->asset) {
    engine::Log::Error("DataManagerS: " + path + " is not a catalogue of the expected kind");
  } else if (!*out) {
    engine::Log::Error("DataManagerS: the catalogue " + path + " did not load");
  }
}

engine::Routine DataManagerS::Load() {
  isLoaded_ = false;
  // Strictly one after the other, in this order.
  co_await LoadCatalogue("Skins", &shopSkins_);
  co_await LoadCatalogue("Boards", &bikeDatas_);
  co_await LoadCatalogue("Boosters", &booters_);
  co_await LoadCatalogue("Worlds", &worlds_);
  // Means that all four attempts have ended, not that they succeeded: a catalogue pointer can
  // still be null here and needs its own check.
  isLoaded_ = true;
  auto count = [](const auto* list) {
    return list ? std::to_string(list->Datas().size()) : std::string("no");
  };
  engine::Log::Info("DataManagerS: catalogues loaded: " + count(shopSkins_) + " skins, " + count(bikeDatas_) +
                    " vehicles, " + count(booters_) + " boosters, " + count(worlds_) + " worlds");
}

int DataManagerS::Coin() { return Store().GetInt(SettingsStoreKeysS::Coin, 0); }

void DataManagerS::SetCoin(int value) {
  Store().SetInt(SettingsStoreKeysS::Coin, value);
  OnChangeCoin.Invoke(value);
}

int DataManagerS::StageUnlockedCount() { return Store().GetInt(SettingsStoreKeysS::StageUnlockedCount, 0); }

void DataManagerS::SetStageUnlockedCount(int value) {
  Store().SetInt(SettingsStoreKeysS::StageUnlockedCount, value);
}

std::string DataManagerS::CleanUserName(std::string_view name) {
  return KodoExtension::NameFilter::Clean(name, UserNameMaxCharacters);
}

std::string DataManagerS::UserName() {
  const std::string stored = Store().GetString(SettingsStoreKeysS::UserName, "");
  std::string name = CleanUserName(stored);
  // Read on every screen that shows it: one line per stored value is enough.
  static std::string reported;
  if (name != stored && stored != reported) {
    reported = stored;
    engine::Log::Warning(std::string("DataManagerS: the stored \"") + SettingsStoreKeysS::UserName + "\" (" +
                         std::to_string(stored.size()) +
                         " bytes) holds characters a name may not have or is too long; shown as \"" + name +
                         "\"");
  }
  return name;
}

void DataManagerS::SetUserName(const std::string& name) {
  // The cleaned text is what gets stored and announced, so listeners never see the raw argument.
  const std::string clean = CleanUserName(name);
  Store().SetString(SettingsStoreKeysS::UserName, clean);
  OnUpdateUserName.Invoke(clean);
}

float DataManagerS::FOVSeting() { return ReadSetting(SettingsStoreKeysS::FOVSeting, fovReported); }

void DataManagerS::SetFOVSeting(float value) {
  value = CleanSetting(value);
  Store().SetFloat(SettingsStoreKeysS::FOVSeting, value);
  OnChangeFOV.Invoke(value);
}

float DataManagerS::SensitiveSeting() {
  return ReadSetting(SettingsStoreKeysS::SensitiveSeting, sensitiveReported);
}

void DataManagerS::SetSensitiveSeting(float value) {
  value = CleanSetting(value);
  Store().SetFloat(SettingsStoreKeysS::SensitiveSeting, value);
  OnChangeSensitive.Invoke(value);
}

// Two events follow, in this order: with 40 coins, GetCoin(10, 5) raises OnChangeCoin with 50,
// then OnGetCoin with 5. The icon count has no effect on the balance.
void DataManagerS::GetCoin(int value, int quantity) {
  SetCoin(Coin() + value);
  OnGetCoin.Invoke(quantity);
}

// The exact balance may be spent: 30 coins less 30 leaves 0. A refusal raises no event.
bool DataManagerS::SpendCoin(int value) {
  const int coins = Coin();
  if (coins < value) return false;
  SetCoin(coins - value);
  return true;
}

// One static event serves all shop catalogues, so the item's class decides which typed event
// follows. An item that is neither a skin nor a vehicle, such as a hat, raises neither.
void DataManagerS::OnChangeUsing(const std::string&, ShopDataS* data) {
  if (!data) return;
  if (auto* skin = dynamic_cast<SkinDataS*>(data)) {
    OnChangeUsingSkin.Invoke(skin);
  } else if (auto* vehicle = dynamic_cast<VehicleDataS*>(data)) {
    OnChangeUsingBike.Invoke(vehicle);
  }
}
