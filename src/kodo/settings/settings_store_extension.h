#pragma once
// Richer values in the settings store (engine::SettingsStore::Current(), read at every call): bools as
// ints 1/0, dates as JSON of JsonDateTime, vectors as three floats (key + "_x"/"_y"/"_z"), colours as
// "#RRGGBBAA", records as their JSON (through nlohmann to_json/from_json). Absent keys read as the default;
// so does text that does not parse, with a log line naming the key.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/store/settings_store.h"
#include "engine/time/date_time.h"

namespace KodoExtension {

class SettingsStoreExtension {
 public:
  static void SetBool(std::string_view key, bool value);
  /// True exactly when the key holds the int 1.
  static bool GetBool(std::string_view key, bool defaultValue);

  static void SetDateTime(std::string_view key, const engine::DateTime& value);
  static engine::DateTime GetDateTime(std::string_view key, const engine::DateTime& defaultValue);

  static void SetVector3(std::string_view key, const engine::Vector3& vect);
  /// Each component falls back to the default's component on its own.
  static engine::Vector3 GetVector3(std::string_view key, const engine::Vector3& defaultVector);

  static void SetColor(std::string_view key, const engine::Color& value);
  static engine::Color GetColor(std::string_view key, const engine::Color& defaultValue);

  /// Needs to_json for T. A value that cannot be encoded (e.g. text that is not UTF-8) is not written
  /// (logged).
  template <typename T>
  static void SetValue(std::string_view key, const T& value) {
    std::string text;
    try {
      text = nlohmann::json(value).dump();
    } catch (const std::exception& e) {
      LogUnwritable(key, e.what());
      return;
    }
    engine::SettingsStore::Current().SetString(key, text);
  }

  /// Needs from_json for T.
  template <typename T>
  static T GetValue(std::string_view key, const T& defaultValue) {
    const std::string text = engine::SettingsStore::Current().GetString(key, "");
    if (text.empty()) return defaultValue;
    try {
      return nlohmann::json::parse(text).template get<T>();
    } catch (const std::exception& e) {
      LogUnreadable(key, text, e.what());
      return defaultValue;
    }
  }

  /// The log lines of the templates above (also used for dates and colours).
  static void LogUnreadable(std::string_view key, std::string_view text, std::string_view why);
  static void LogUnwritable(std::string_view key, std::string_view why);
};

}  // namespace KodoExtension
