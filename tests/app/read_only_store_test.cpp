#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_runner.h"
#include "engine/store/sqlite_settings_store.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// Runs the game as a user who cannot write `dir`: "nobody" when the tests run as root (as in CI), else
// this user with the folder and store made read-only by the caller.
int RunAppAsOtherUser(std::vector<std::string> args) {
  std::string path = VL_APP_PATH;
  std::vector<char*> argv{path.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(126);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// After one launch with sudo the store belongs to root: the player's progress is still there, nothing
// is moved aside, and the game plays on.
TEST(ReadOnlyStoreTest, AStoreThePlayerCannotWriteKeepsTheProgressAndTheGamePlays) {
  const fs::path root = fs::temp_directory_path() / ("vl_readonly_" + std::to_string(::getpid()));
  const fs::path dir = root / "data";
  fs::remove_all(root);
  fs::create_directories(dir);
  {
    auto store = engine::SqliteSettingsStore::Open((dir / "settings.db").string());
    ASSERT_NE(store, nullptr);
    store->SetString("user_name", "Rider7");
    store->SetInt("coin", 250);
  }
  const std::string before = apptest::ReadFile(dir / "settings.db");
  { std::ofstream log(dir / "vaultline.log"); }
  chmod((dir / "vaultline.log").c_str(), 0666);
  chmod(root.c_str(), 0755);
  if (geteuid() != 0) {
    chmod((dir / "settings.db").c_str(), 0444);
    chmod(dir.c_str(), 0555);
  }

  EXPECT_EQ(RunAppAsOtherUser({"--headless", "--frames", "400", "--data-dir", dir.string()}), 0);
  const std::string log = apptest::ReadFile(dir / "vaultline.log");
  EXPECT_NE(log.find("cannot be written"), std::string::npos) << log;
  EXPECT_EQ(log.find("unusable"), std::string::npos) << log;
  EXPECT_EQ(log.find("Open screen: NameGUI"), std::string::npos) << "the stored name was not read\n" << log;
  EXPECT_NE(log.find("Open screen: PlayGUIS"), std::string::npos) << log;
  EXPECT_TRUE(apptest::ReadFile(dir / "settings.db") == before) << "the store was changed";
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  }
  chmod(dir.c_str(), 0755);
  chmod((dir / "settings.db").c_str(), 0644);
  auto store = engine::SqliteSettingsStore::Open((dir / "settings.db").string());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("user_name"), "Rider7");
  EXPECT_EQ(store->GetInt("coin"), 250);
  store.reset();
  fs::remove_all(root);
}

}  // namespace
