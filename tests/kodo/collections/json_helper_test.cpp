/*
 * These tests parse JSON text into a list of records and check what happens when that fails. Any
 * problem, from broken syntax to one bad field, must give an empty list and a single logged error
 * naming the source.
 */
#include "kodo/collections/json_helper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "log_capture.h"

namespace {

struct BotName {
  std::string name;
  int stage = 0;
};

// The library finds this by argument type. Using at makes a missing key throw, and get_to throws
// on a wrong type, which the last two bad cases rely on.
void from_json(const nlohmann::json& json, BotName& bot) {
  json.at("name").get_to(bot.name);
  json.at("stage").get_to(bot.stage);
}

using KodoExtension::JsonHelper;

TEST(JsonHelper, ReadsAnArrayOfRecords) {
  kodotest::ErrorCapture log;
  const auto bots =
      JsonHelper::getJsonArray<BotName>(R"([{"name": "Lan", "stage": 3}, {"name": "Bo", "stage": 0}])");
  ASSERT_EQ(bots.size(), 2u);
  EXPECT_EQ(bots[0].name, "Lan");
  EXPECT_EQ(bots[0].stage, 3);
  EXPECT_EQ(bots[1].name, "Bo");
  EXPECT_TRUE(JsonHelper::getJsonArray<BotName>("[]").empty());
  EXPECT_TRUE(log.errors.empty());
}

TEST(JsonHelper, BadTextGivesAnEmptyListAndNamesTheProblem) {
  const struct {
    const char* text;
    const char* mentions;
  } cases[] = {
      {"", "not valid JSON"},
      {"[{\"name\": \"Lan\"", "not valid JSON"},
      {R"({"name": "Lan", "stage": 1})", "not a JSON array"},
      {R"([{"name": "Lan", "stage": "three"}])", "number"},
      {R"([{"stage": 2}])", "name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each case, so the count of one belongs to that text alone.
    kodotest::ErrorCapture log;
    EXPECT_TRUE(JsonHelper::getJsonArray<BotName>(c.text, "Datas/bot_names").empty());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Datas/bot_names"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find(c.mentions), std::string::npos) << log.errors[0];
  }
}

}  // namespace
