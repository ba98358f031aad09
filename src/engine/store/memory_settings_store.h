#pragma once
// A settings store that lives in memory only (tests, and the stand-in before a real store is installed).
#include <map>
#include <string>
#include <variant>

#include "engine/store/settings_store.h"

namespace engine {

class MemorySettingsStore final : public SettingsStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  bool SetInt(std::string_view key, int value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

 private:
  using Value = std::variant<int, float, std::string>;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
