// Stored text as the game reads it back: records, dates, colours and bools from whatever the store holds
// (a store edited by hand, or written by another version).
#include <cstddef>
#include <cstdint>
#include <string>

#include "api/ads/ads_remote_setting.h"
#include "engine/core/log.h"
#include "engine/store/memory_settings_store.h"
#include "kodo/settings/color_extension.h"
#include "kodo/settings/settings_store_extension.h"

namespace {

struct Setup {
  engine::MemorySettingsStore store;
  Setup() {
    engine::Log::SetStderr(false);  // each bad input logs a line; libFuzzer's output stays readable
    engine::SettingsStore::SetCurrent(&store);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  using KodoExtension::SettingsStoreExtension;
  const std::string text(reinterpret_cast<const char*>(data), size);
  setup.store.SetString("Settings", text);
  setup.store.SetString("last_time_login", text);
  setup.store.SetString("colour", text);
  (void)SettingsStoreExtension::GetValue<API::Ads::AdsRemoteSetting>("Settings", {});
  (void)SettingsStoreExtension::GetDateTime("last_time_login", engine::DateTime());
  (void)SettingsStoreExtension::GetColor("colour", engine::Color());
  (void)KodoExtension::ColorExtension::ToColor(text, engine::Color());
  return 0;
}
