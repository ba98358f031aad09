/*
 * Picks the store that callers get: the installed one, or an in-memory fallback built on first
 * need.
 */
#include "engine/store/settings_store.h"

#include "engine/core/log.h"
#include "engine/store/memory_settings_store.h"

namespace engine {
namespace {

SettingsStore* g_current = nullptr;

SettingsStore& StandIn() {
  static MemorySettingsStore store;
  static bool warned = false;
  if (!warned) {
    warned = true;
    Log::Warning("No settings store installed: settings are kept in memory only and will not persist");
  }
  return store;
}

}  // namespace

const SaveStatus& SettingsStore::Status() const {
  // Shared default for stores that don't override Status: state Saving, zero changes.
  static const SaveStatus saving;
  return saving;
}

SettingsStore& SettingsStore::Current() { return g_current ? *g_current : StandIn(); }

void SettingsStore::SetCurrent(SettingsStore* store) { g_current = store; }

}  // namespace engine
