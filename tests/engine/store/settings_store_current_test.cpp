#include <gtest/gtest.h>

#include "engine/store/memory_settings_store.h"

namespace {

using engine::SettingsStore;

TEST(SettingsStoreCurrent, StandsInUntilAStoreIsInstalled) {
  SettingsStore::SetCurrent(nullptr);
  SettingsStore& standIn = SettingsStore::Current();
  standIn.SetInt("coin", 3);
  EXPECT_EQ(SettingsStore::Current().GetInt("coin", 0), 3);

  engine::MemorySettingsStore installed;
  SettingsStore::SetCurrent(&installed);
  EXPECT_EQ(&SettingsStore::Current(), &installed);
  EXPECT_EQ(SettingsStore::Current().GetInt("coin", 0), 0);
  SettingsStore::Current().SetInt("coin", 9);
  EXPECT_EQ(installed.GetInt("coin", 0), 9);

  // The installed store is a local, so it must be taken out before it dies.
  SettingsStore::SetCurrent(nullptr);
  EXPECT_EQ(&SettingsStore::Current(), &standIn);
}

}  // namespace
