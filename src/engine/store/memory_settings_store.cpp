/*
 * Keeps settings in a sorted map from key to a variant of int, float or string. Getters go through
 * Find and setters through Put, so the typed methods share one rule for missing keys and type
 * changes. Nothing here can report failure: setters and deletes return true.
 */
#include "engine/store/memory_settings_store.h"

namespace engine {
namespace {

// Null for a missing key and for a value of another type, so both end in the caller's default. The
// pointer aims into the map and is good only until that entry changes.
template <typename T, typename Map>
const T* Find(const Map& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Looks up by view first, so a key string is built only for a new entry.
template <typename Map, typename V>
void Put(Map& values, std::string_view key, V&& value) {
  const auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::forward<V>(value));
  } else {
    it->second = std::forward<V>(value);
  }
}

}  // namespace

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const int* v = Find<int>(values_, key);
  return v ? *v : defaultValue;
}

float MemorySettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = Find<float>(values_, key);
  return v ? *v : defaultValue;
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = Find<std::string>(values_, key);
  return v ? *v : std::string(defaultValue);
}

bool MemorySettingsStore::SetInt(std::string_view key, int value) {
  Put(values_, key, Value(value));
  return true;
}

bool MemorySettingsStore::SetFloat(std::string_view key, float value) {
  Put(values_, key, Value(value));
  return true;
}

bool MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(values_, key, Value(std::string(value)));
  return true;
}

// Ignores type: after SetFloat, this is true although GetInt still returns its default.
bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Deleting an absent key also counts as success.
bool MemorySettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  return true;
}

bool MemorySettingsStore::DeleteAll() {
  values_.clear();
  return true;
}

}  // namespace engine
