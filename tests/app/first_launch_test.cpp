/*
 * Launches the game on a fresh data directory, reads `day_login` back from its store after each
 * run, and checks the exit codes for bad arguments and for help.
 */
#include <gtest/gtest.h>

#include "app/app_runner.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/sqlite_settings_store.h"

namespace fs = std::filesystem;

namespace {

using apptest::ReadFile;
using apptest::RunApp;

int StoredDayLogin(const fs::path& dir) {
  auto store = engine::SqliteSettingsStore::Open((dir / "settings.db").string());
  // -1 means the store has no `day_login`, -2 that it did not open, so a failed comparison tells
  // which.
  return store ? store->GetInt("day_login", -1) : -2;
}

TEST(FirstLaunchTest, CountsTheFirstLaunchOfTheDayOnce) {
  const fs::path dir = fs::temp_directory_path() / ("vl_app_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::vector<std::string> args{"--headless", "--frames", "120", "--data-dir", dir.string()};
  ASSERT_EQ(RunApp(args), 0);
  EXPECT_NE(ReadFile(dir / "vaultline.log").find("KodoExtension init game"), std::string::npos);
  EXPECT_EQ(StoredDayLogin(dir), 1);
  ASSERT_EQ(RunApp(args), 0);
  // Still 1, not 2: the stored count survived the restart.
  EXPECT_EQ(StoredDayLogin(dir), 1) << "a second launch on the same day";
  fs::remove_all(dir);
}

TEST(FirstLaunchTest, RefusesBadArguments) {
  EXPECT_EQ(RunApp({"--frames", "many"}), 2);
  EXPECT_EQ(RunApp({"--bogus"}), 2);
  EXPECT_EQ(RunApp({"--help"}), 0);
}

}  // namespace
