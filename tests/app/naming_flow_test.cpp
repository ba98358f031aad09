/*
 * Runs the game headless and judges it by what it leaves behind: the screens named in its log, the
 * name in its store and the input it recorded. Each test has its own data directory, and launching
 * twice on one directory shows what the second start takes from the first. A recording made in one
 * directory is replayed in another to show that it carries the answer by itself.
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

// The screens the run opened, in order.
std::vector<std::string> OpenedScreens(const std::string& log) {
  std::vector<std::string> screens;
  const std::string marker = "Open screen: ";
  for (auto at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
    const auto begin = at + marker.size();
    // If the log ends without a line break, the length becomes huge and substr stops at the end of
    // the text, so the last screen still counts.
    screens.push_back(log.substr(begin, log.find('\n', begin) - begin));
  }
  return screens;
}

using Screens = std::vector<std::string>;

// The development ad manager ends the app-open step at once, so the bar is done about a second after
// start (not MaxTimeLoadAOAInStart + 1 s); 6 s leaves room for a slow, loaded machine.
TEST(NamingFlowTest, FirstLaunchAsksForTheNameAndTheNextGoesStraightToPlay) {
  const fs::path dir = fs::temp_directory_path() / ("vl_naming_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(
      RunApp({"--headless", "--realtime", "--seconds", "6", "--data-dir", dir.string(), "--name", "Rider7"}),
      0);
  const std::string first = ReadFile(dir / "vaultline.log");
  // Compares the whole list, so an extra screen, a missing one or another order fails too.
  EXPECT_EQ(OpenedScreens(first), (Screens{"LoadingGUI", "NameGUI", "PlayGUIS", "CurrencyGUIS"})) << first;
  // Typed into the screen and confirmed before the play screen opened.
  const auto typed = first.find("--name: typed \"Rider7\"");
  EXPECT_NE(typed, std::string::npos) << first;
  EXPECT_LT(typed, first.find("Open screen: PlayGUIS"));
  {
    // The block releases the store before the game is launched on it again.
    auto store = engine::SqliteSettingsStore::Open((dir / "settings.db").string());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("user_name"), "Rider7");
  }

  ASSERT_EQ(
      RunApp({"--headless", "--realtime", "--seconds", "6", "--data-dir", dir.string(), "--name", "Other"}),
      0);
  // The second launch appends to the same log, so cutting off the length of the first leaves the
  // lines of the second.
  const std::string second = ReadFile(dir / "vaultline.log").substr(first.size());
  EXPECT_EQ(OpenedScreens(second), (Screens{"LoadingGUI", "PlayGUIS", "CurrencyGUIS"})) << second;
  auto store = engine::SqliteSettingsStore::Open((dir / "settings.db").string());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("user_name"), "Rider7") << "no naming screen, so nothing was typed";
  fs::remove_all(dir);
}

TEST(NamingFlowTest, NameNeedsAValue) { EXPECT_EQ(RunApp({"--name"}), 2); }

}  // namespace

namespace {

TEST(NamingFlowTest, RecordWritesTheAnswerAndABadReplayIsRefused) {
  const fs::path dir = fs::temp_directory_path() / ("vl_record_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path input = dir / "input.jsonl";
  ASSERT_EQ(apptest::RunApp({"--headless", "--realtime", "--seconds", "6", "--data-dir",
                             (dir / "data").string(), "--name", "Rider7", "--record", input.string()}),
            0);
  const std::string recorded = apptest::ReadFile(input);
  // The recording needs both: the typed name and the press on the screen that confirms it.
  EXPECT_NE(recorded.find("\"pointer_down\""), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\"Rider7\""), std::string::npos) << recorded;

  // The first line is a valid event, so the refusal must come from the second: one bad line
  // rejects the whole replay.
  std::ofstream(dir / "bad.jsonl")
      << "{\"frame\": 1, \"type\": \"pointer_down\", \"finger\": 0, \"x\": 1, \"y\": 2}\nnot json\n";
  EXPECT_EQ(apptest::RunApp({"--headless", "--frames", "1", "--data-dir", (dir / "data").string(), "--replay",
                             (dir / "bad.jsonl").string()}),
            2);
  fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(NamingFlowTest, AReplayedAnswerNamesTheRiderOnAFreshInstall) {
  const fs::path dir = fs::temp_directory_path() / ("vl_replay_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string input = (dir / "input.jsonl").string();
  // Fixed-step runs: the same input lands on the same frames of the same game.
  ASSERT_EQ(apptest::RunApp({"--headless", "--seconds", "4", "--data-dir", (dir / "a").string(), "--name",
                             "Rider7", "--record", input}),
            0);
  ASSERT_EQ(apptest::RunApp(
                {"--headless", "--seconds", "4", "--data-dir", (dir / "b").string(), "--replay", input}),
            0);
  // Run "b" was given no --name, so its stored name can only have come from the recorded input.
  for (const char* run : {"a", "b"}) {
    auto store = engine::SqliteSettingsStore::Open((dir / run / "settings.db").string());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("user_name"), "Rider7") << run;
  }
  fs::remove_all(dir);
}

}  // namespace
