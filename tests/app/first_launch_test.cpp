#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/sqlite_settings_store.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

int RunApp(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string path = VL_APP_PATH;
  argv.push_back(path.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int StoredDayLogin(const fs::path& dir) {
  auto store = engine::SqliteSettingsStore::Open((dir / "settings.db").string());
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
  EXPECT_EQ(StoredDayLogin(dir), 1) << "a second launch on the same day";
  fs::remove_all(dir);
}

TEST(FirstLaunchTest, RefusesBadArguments) {
  EXPECT_EQ(RunApp({"--frames", "many"}), 2);
  EXPECT_EQ(RunApp({"--bogus"}), 2);
  EXPECT_EQ(RunApp({"--help"}), 0);
}

}  // namespace
