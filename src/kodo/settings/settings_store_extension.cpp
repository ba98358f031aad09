/*
 * Encodes booleans, dates, vectors and colours into the ints, floats and strings the settings
 * store holds, and decodes them again. Dates and colours are read in steps: fetch the text, treat
 * empty text as absent, decode it, and on failure log the key and return the default. Dates are
 * written through the SetValue template, so they share its handling of encoding errors.
 */
#include "kodo/settings/settings_store_extension.h"

#include "engine/core/log.h"
#include "kodo/settings/color_extension.h"
#include "kodo/settings/json_date_time.h"

namespace KodoExtension {
namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }

std::string Suffixed(std::string_view key, const char* suffix) { return std::string(key) + suffix; }

}  // namespace

// Only logs; the caller returns the default itself. Text of exactly 120 bytes is shown whole, and
// longer text is cut there and marked with "...".
void SettingsStoreExtension::LogUnreadable(std::string_view key, std::string_view text,
                                           std::string_view why) {
  // Enough of the text to recognise it, not a whole blob.
  constexpr std::size_t kShown = 120;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  engine::Log::Error("Settings key \"" + std::string(key) + "\" holds unreadable text \"" + shown + "\" (" +
                     std::string(why) + "); using the default");
}

// SetValue returns right after this without touching the store, so the key keeps what it held
// before.
void SettingsStoreExtension::LogUnwritable(std::string_view key, std::string_view why) {
  engine::Log::Error("Settings key \"" + std::string(key) + "\" not written: the value cannot be encoded (" +
                     std::string(why) + ")");
}

void SettingsStoreExtension::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

// The default is turned into 1 or 0 so that it passes the same comparison as a stored value. A
// stored 2 reads as false even when the default is true.
bool SettingsStoreExtension::GetBool(std::string_view key, bool defaultValue) {
  return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SettingsStoreExtension::SetDateTime(std::string_view key, const engine::DateTime& value) {
  SetValue(key, JsonDateTime(value));
}

engine::DateTime SettingsStoreExtension::GetDateTime(std::string_view key,
                                                     const engine::DateTime& defaultValue) {
  const std::string text = Store().GetString(key, "");
  if (text.empty()) return defaultValue;
  JsonDateTime stored;
  // Covers both malformed JSON and JSON of the wrong shape, since parse and from_json both report
  // failure by throwing.
  try {
    stored = nlohmann::json::parse(text).get<JsonDateTime>();
  } catch (const std::exception& e) {
    LogUnreadable(key, text, e.what());
    return defaultValue;
  }
  // A valid 64-bit integer can still be no valid date, so this second check is needed after the
  // JSON has been accepted.
  const std::optional<engine::DateTime> date = engine::DateTime::TryFromBinary(stored.value);
  if (!date) {
    LogUnreadable(key, text, "not a date in years 1..9999");
    return defaultValue;
  }
  return *date;
}

// One vector takes three separate entries: the key "pos" is stored as "pos_x", "pos_y" and
// "pos_z", and nothing is stored under "pos" itself.
void SettingsStoreExtension::SetVector3(std::string_view key, const engine::Vector3& vect) {
  Store().SetFloat(Suffixed(key, "_x"), vect.x);
  Store().SetFloat(Suffixed(key, "_y"), vect.y);
  Store().SetFloat(Suffixed(key, "_z"), vect.z);
}

engine::Vector3 SettingsStoreExtension::GetVector3(std::string_view key,
                                                   const engine::Vector3& defaultVector) {
  return {Store().GetFloat(Suffixed(key, "_x"), defaultVector.x),
          Store().GetFloat(Suffixed(key, "_y"), defaultVector.y),
          Store().GetFloat(Suffixed(key, "_z"), defaultVector.z)};
}

void SettingsStoreExtension::SetColor(std::string_view key, const engine::Color& value) {
  Store().SetString(key, ColorExtension::ToHexaCode(value));
}

engine::Color SettingsStoreExtension::GetColor(std::string_view key, const engine::Color& defaultValue) {
  const std::string text = Store().GetString(key, "");
  // ParseColor would reject empty text too, but returning here keeps an absent key from being
  // logged as unreadable.
  if (text.empty()) return defaultValue;
  const std::optional<engine::Color> color = ColorExtension::ParseColor(text);
  if (!color) {
    LogUnreadable(key, text, "not a colour");
    return defaultValue;
  }
  return *color;
}

}  // namespace KodoExtension
