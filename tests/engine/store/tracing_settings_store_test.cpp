/*
 * Checks a settings store wrapper that logs its writes, one JSON line at a time, and passes them
 * on to another store. Each test opens it over an inner store with a file in a temporary
 * directory, makes calls, and most then compare the whole file with the expected lines. The inner
 * double in the first two tests reads the same file from inside a write, which proves the order of
 * logging and storing. Destroying the wrapper adds the closing line, so a test that expects that
 * line ends the wrapper's life before reading the file.
 */
#include "engine/store/tracing_settings_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/log_capture.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/temp_dir.h"

namespace {

using engine::TracingSettingsStore;
using testing_support::LogCapture;
using testing_support::TempDir;

// getline drops the newline but still returns a last line that has none, so a cut-off line can be
// compared too. A file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A store that can refuse writes and, at every call, looks at what the trace already says.
class WatchedStore final : public engine::SettingsStore {
 public:
  explicit WatchedStore(std::string tracePath) : tracePath_(std::move(tracePath)) {}

  // Read at the end of Call(), so a test can switch it midway. Refused calls are still recorded in
  // lastLineAtCall.
  bool refuse = false;
  std::vector<std::string> lastLineAtCall;

  // Reads skip Call(), so they add no entry to lastLineAtCall and keep working while refuse is
  // set.
  int GetInt(std::string_view key, int d) const override { return memory_.GetInt(key, d); }
  float GetFloat(std::string_view key, float d) const override { return memory_.GetFloat(key, d); }
  std::string GetString(std::string_view key, std::string_view d) const override {
    return memory_.GetString(key, d);
  }
  bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }
  // Call() has to come first: when it refuses, && stops before memory_ changes. That is why "coin"
  // still reads -7 after the refused deletes.
  bool SetInt(std::string_view key, int value) override { return Call() && memory_.SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override { return Call() && memory_.SetFloat(key, value); }
  bool SetString(std::string_view key, std::string_view value) override {
    return Call() && memory_.SetString(key, value);
  }
  bool DeleteKey(std::string_view key) override { return Call() && memory_.DeleteKey(key); }
  bool DeleteAll() override { return Call() && memory_.DeleteAll(); }
  // A batch is only counted and observed here; memory_ is not told of it.
  bool BeginBatch() override {
    ++batchCalls;
    return Call();
  }
  bool EndBatch() override {
    ++batchCalls;
    return Call();
  }
  int batchCalls = 0;

 private:
  // Rereads the file through a stream of its own, so a line seen here has already left the
  // wrapper's buffer. A "begin" line held back until after the write would be missed.
  bool Call() {
    const std::vector<std::string> lines = Lines(tracePath_);
    lastLineAtCall.push_back(lines.empty() ? "" : lines.back());
    return !refuse;
  }
  std::string tracePath_;
  engine::MemorySettingsStore memory_;
};

TEST(TracingSettingsStoreTest, TracesEachWriteBeforeAndAfterTheStoreDidIt) {
  TempDir dir;
  const std::string path = dir / "trace.jsonl";
  WatchedStore inner(path);
  {
    // The store lives only in this block, so its "close" line is in the file when Lines() reads
    // it.
    auto store = TracingSettingsStore::Open(inner, path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SetInt("coin", -7));
    EXPECT_TRUE(store->SetFloat("f", 0.1f));
    EXPECT_TRUE(store->SetFloat("neg", -0.0f));
    // JSON has no number for NaN or infinity, so the trace is expected to hold the strings "nan"
    // and "-inf".
    EXPECT_TRUE(store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(store->SetFloat("inf", -std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(store->SetString("name", "连接 \"x\"\n"));
    // The explicit lengths keep the zero byte inside the value. Neither string is valid UTF-8
    // (0xff never occurs, and 0xc3 needs a following byte), so both are expected in hex: "k\xff"
    // becomes 6bff.
    EXPECT_TRUE(store->SetString(std::string("k\xff", 2), std::string("a\0\xc3", 3)));
    inner.refuse = true;
    EXPECT_FALSE(store->DeleteKey("coin"));
    EXPECT_FALSE(store->DeleteAll());
    EXPECT_EQ(store->GetInt("coin", 0), -7) << "reads go to the store";
  }
  const std::vector<std::string> expected = {
      R"({"phase":"open"})",
      R"({"phase":"begin","op":"set","key":"coin","type":"int","value":-7})",
      R"({"phase":"done","op":"set","key":"coin","type":"int","value":-7})",
      // The double the store keeps of 0.1f, digit for digit.
      R"({"phase":"begin","op":"set","key":"f","type":"float","value":0.10000000149011612})",
      R"({"phase":"done","op":"set","key":"f","type":"float","value":0.10000000149011612})",
      R"({"phase":"begin","op":"set","key":"neg","type":"float","value":-0.0})",
      R"({"phase":"done","op":"set","key":"neg","type":"float","value":-0.0})",
      R"({"phase":"begin","op":"set","key":"nan","type":"float","value":"nan"})",
      R"({"phase":"done","op":"set","key":"nan","type":"float","value":"nan"})",
      R"({"phase":"begin","op":"set","key":"inf","type":"float","value":"-inf"})",
      R"({"phase":"done","op":"set","key":"inf","type":"float","value":"-inf"})",
      R"({"phase":"begin","op":"set","key":"name","type":"string","value":"连接 \"x\"\n"})",
      R"({"phase":"done","op":"set","key":"name","type":"string","value":"连接 \"x\"\n"})",
      R"({"phase":"begin","op":"set","key_hex":"6bff","type":"string","value_hex":"6100c3"})",
      R"({"phase":"done","op":"set","key_hex":"6bff","type":"string","value_hex":"6100c3"})",
      R"({"phase":"begin","op":"delete","key":"coin"})",
      R"({"phase":"failed","op":"delete","key":"coin"})",
      R"({"phase":"begin","op":"delete_all"})",
      R"({"phase":"failed","op":"delete_all"})",
      R"({"phase":"close"})",
  };
  EXPECT_EQ(Lines(path), expected);
  // While the store worked on a write, the trace had its "begin" line and nothing after it.
  ASSERT_EQ(inner.lastLineAtCall.size(), 9u);
  // expected[0] is the "open" line and each write then takes two lines, so call n has its "begin"
  // at 1 + 2n: 1 for the first call, 17 for the ninth.
  for (std::size_t n = 0; n < inner.lastLineAtCall.size(); ++n) {
    EXPECT_EQ(inner.lastLineAtCall[n], expected[1 + 2 * n]) << n;
  }
}

TEST(TracingSettingsStoreTest, WritesInABatchAreKeptOnlyByTheOutermostCommit) {
  TempDir dir;
  const std::string path = dir / "trace.jsonl";
  WatchedStore inner(path);
  auto store = TracingSettingsStore::Open(inner, path);
  ASSERT_NE(store, nullptr);
  {
    engine::SettingsStore::Batch outer(*store);
    store->SetInt("a", 1);
    {
      // The nested batch leaves no line of its own in the trace: "b" is followed directly by "c",
      // and both stay "staged" until the outer commit.
      engine::SettingsStore::Batch inner_batch(*store);
      store->SetInt("b", 2);
    }
    store->SetInt("c", 3);
  }
  // Two begins and two ends, one pair for each guard.
  EXPECT_EQ(inner.batchCalls, 4) << "nested batches still reach the store";
  inner.refuse = true;
  // Even after a refused begin, the matching end is traced, as a failed commit.
  store->BeginBatch();
  store->EndBatch();
  const std::vector<std::string> expected = {
      R"({"phase":"open"})",
      R"({"phase":"begin","op":"begin_batch"})",
      R"({"phase":"done","op":"begin_batch"})",
      R"({"phase":"begin","op":"set","key":"a","type":"int","value":1})",
      R"({"phase":"staged","op":"set","key":"a","type":"int","value":1})",
      R"({"phase":"begin","op":"set","key":"b","type":"int","value":2})",
      R"({"phase":"staged","op":"set","key":"b","type":"int","value":2})",
      R"({"phase":"begin","op":"set","key":"c","type":"int","value":3})",
      R"({"phase":"staged","op":"set","key":"c","type":"int","value":3})",
      R"({"phase":"begin","op":"commit"})",
      R"({"phase":"done","op":"commit"})",
      R"({"phase":"begin","op":"begin_batch"})",
      R"({"phase":"failed","op":"begin_batch"})",
      R"({"phase":"begin","op":"commit"})",
      R"({"phase":"failed","op":"commit"})",
  };
  // The store is still open here, so there is no "close" line.
  EXPECT_EQ(Lines(path), expected);
}

TEST(TracingSettingsStoreTest, AppendsAfterALineCutShortByAKill) {
  TempDir dir;
  const std::string path = dir / "trace.jsonl";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before Open
  // looks at the file.
  std::ofstream(path, std::ios::binary) << "{\"phase\":\"open\"}\n{\"phase\":\"beg";
  engine::MemorySettingsStore memory;
  { ASSERT_NE(TracingSettingsStore::Open(memory, path), nullptr); }
  // The broken line stays as it was, and the new "open" starts on a line of its own instead of
  // being glued to it.
  const std::vector<std::string> expected = {R"({"phase":"open"})", R"({"phase":"beg)", R"({"phase":"open"})",
                                             R"({"phase":"close"})"};
  EXPECT_EQ(Lines(path), expected);
}

TEST(TracingSettingsStoreTest, ATraceThatCannotBeOpenedIsRefusedWithTheFileNamed) {
  TempDir dir;
  engine::MemorySettingsStore memory;
  LogCapture log;
  // The path is the directory itself, which cannot be opened as a file for writing.
  EXPECT_EQ(TracingSettingsStore::Open(memory, dir.path()), nullptr);
  EXPECT_TRUE(log.HasError({"Store trace", dir.path(), "cannot be opened"}));
}

}  // namespace
