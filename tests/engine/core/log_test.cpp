/*
 * Checks what Log hands to its sinks: the text of a line, and who gets it when a sink changes the
 * set of sinks during a call.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  void TearDown() override {
    // Log keeps the sinks past the test body, whose local variables they refer to, so they have to
    // go before another line is logged.
    for (int id : sinks) Log::RemoveSink(id);
    Log::SetStderr(true);
  }
  int Add(Log::Sink sink) {
    sinks.push_back(Log::AddSink(std::move(sink)));
    return sinks.back();
  }
  std::vector<int> sinks;
};

TEST_F(LogTest, EveryLineReachesTheSinksAsOneLine) {
  std::vector<std::string> lines;
  Add([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  Log::Info("plain");
  // The inner newline becomes a backslash and an n, and so does the closing pair, its carriage
  // return dropped.
  Log::Error("two\nlines\r\n");
  Log::Warning("");
  EXPECT_EQ(lines, (std::vector<std::string>{"plain", "two\\nlines\\n", ""}));
}

// A sink may add and remove sinks, itself too, while a line is handed out: one removed gets no more
// lines, one added gets the next.
TEST_F(LogTest, SinksChangedByASinkDuringALine) {
  std::vector<std::string> calls;
  int second = 0, added = 0;
  const int first = Add([&](LogLevel, std::string_view line) {
    calls.push_back("first " + std::string(line));
    if (line == "remove") {
      Log::RemoveSink(second);
      // This sink's own id, taken from the list because first has no value until Add returns.
      Log::RemoveSink(sinks.front());
      added = Add([&](LogLevel, std::string_view l) { calls.push_back("added " + std::string(l)); });
    }
  });
  second = Add([&](LogLevel, std::string_view line) { calls.push_back("second " + std::string(line)); });
  Log::Info("one");
  Log::Info("remove");
  Log::Info("two");
  EXPECT_EQ(calls, (std::vector<std::string>{"first one", "second one", "first remove", "added two"}));
  EXPECT_NE(first, added);
}

}  // namespace
