/*
 * Starts the app headless in a fresh data directory and judges the start-up chain by the log and
 * the analytics events it leaves there. One test gives it no config address; the other first
 * serves a config from a local HTTP server, then starts again without it and expects the fetched
 * values to have been kept. Both starts of that test must use the same directory, which carries
 * the values from one to the other.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include "app/app_runner.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

using apptest::ReadFile;
using apptest::RunApp;

// Lines that are empty, not JSON or without a name are skipped, so the counts the tests check are
// of named events only.
std::vector<nlohmann::json> ReadEvents(const fs::path& p) {
  std::vector<nlohmann::json> events;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("name")) events.push_back(j);
  }
  return events;
}

class ConfigServer {
 public:
  explicit ConfigServer(std::string body) {
    server_.Get("/config", [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/json");
    });
    // The port is bound before the thread starts, so url() is valid as soon as the constructor
    // returns; the wait below makes sure that stop() has a running server to stop.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ConfigServer() {
    // stop() makes listen_after_bind() return; without it the join would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST(StartSequenceTest, FirstStartWithoutNetworkLoadsCataloguesAndCompletesTheChain) {
  const fs::path dir = fs::temp_directory_path() / ("vl_offline_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(RunApp({"--headless", "--realtime", "--seconds", "1", "--data-dir", dir.string()}), 0);
  const std::string log = ReadFile(dir / "vaultline.log");
  // Each marker is only looked for, so the test does not fix their order.
  const auto loaded = log.find("DataManagerS: catalogues loaded: 7 skins, 4 vehicles, 5 boosters, 2 worlds");
  const auto applied = log.find("[RemoteConfigs] <====");
  const auto adRules = log.find("[Ad Manager] Remote settings arrived");
  EXPECT_NE(loaded, std::string::npos) << log;
  EXPECT_NE(applied, std::string::npos) << log;
  EXPECT_NE(adRules, std::string::npos) << log;
  const auto events = ReadEvents(dir / "analytics.jsonl");
  ASSERT_EQ(events.size(), 2u) << ReadFile(dir / "analytics.jsonl");
  EXPECT_EQ(events[0]["name"], "login");
  EXPECT_EQ(events[1]["name"], "player_login");
  EXPECT_EQ(events[1]["params"]["day_login"], "1");
  fs::remove_all(dir);
}

TEST(StartSequenceTest, FirstRunFetchesAndLogsAndTheNextStartsFromTheFetchedValues) {
  const fs::path dir = fs::temp_directory_path() / ("vl_start_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    // The block ends the server before the second start, so the values seen there cannot come from
    // a new fetch.
    ConfigServer server(R"({"level_to_rate": 7, "use_rate": false, "time_delay_show_fly_vehicle": 12.5,
                            "test_android": {"TimeBetweenShowFull": 33}})");
    ASSERT_EQ(RunApp({"--headless", "--realtime", "--seconds", "1.5", "--data-dir", dir.string(),
                      "--remote-config", server.url()}),
              0);
  }
  const std::string log = ReadFile(dir / "vaultline.log");
  EXPECT_NE(log.find("DataManagerS: catalogues loaded: 7 skins, 4 vehicles, 5 boosters, 2 worlds"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("level_to_rate: 7"), std::string::npos) << log;
  const auto events = ReadEvents(dir / "analytics.jsonl");
  ASSERT_GE(events.size(), 2u) << ReadFile(dir / "analytics.jsonl");
  EXPECT_EQ(events[0]["name"], "login");
  EXPECT_EQ(events[1]["name"], "player_login");
  EXPECT_EQ(events[1]["params"]["day_login"], "1");

  // No address now: the chain completes with what the first run fetched.
  ASSERT_EQ(RunApp({"--headless", "--realtime", "--seconds", "0.5", "--data-dir", dir.string()}), 0);
  // The log is expected to grow across runs: cutting off the first run's length leaves the second
  // run's lines alone, so a match cannot come from the first.
  const std::string second = ReadFile(dir / "vaultline.log").substr(log.size());
  for (const char* line :
       {"Add default - saved value: level_to_rate -- 7", "Add default - saved value: use_rate -- false",
        "Add default - saved value: time_delay_show_fly_vehicle -- 12.5"}) {
    EXPECT_NE(second.find(line), std::string::npos) << line << "\n" << second;
  }
  fs::remove_all(dir);
}

}  // namespace
