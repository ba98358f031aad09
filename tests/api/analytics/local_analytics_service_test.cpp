/*
 * Runs the analytics service against a temporary directory and local HTTP servers, then reads back
 * the lines it wrote and the batches it posted. The first two tests need no service: they check
 * time formatting and one record's JSON text directly. The others build a service inside the test
 * body, log events, and call Flush or let the service go out of scope before reading the file.
 * Upload tests instead pump frames until the server or the pending count reaches the wanted state.
 * The log collector, runtime and directory belong to the fixture, so they outlive each service.
 */
#include "api/analytics/local_analytics_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/analytics/log_lines.h"
#include "api/analytics/recording_server.h"
#include "engine/core/runtime.h"
#include "engine/store/temp_dir.h"

namespace {

using analyticstest::RecordingServer;
using API::LogEvent::FormatIsoUtc;
using API::LogEvent::LocalAnalyticsOptions;
using API::LogEvent::LocalAnalyticsService;
using API::LogEvent::Parameter;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// A file that cannot be opened gives an empty list, so a missing file shows up in the tests as a
// wrong line count.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Json is the ordered variant, so the keys come back in the order they were written and a
// comparison with a list also checks that order.
std::vector<std::string> Keys(const Json& j) {
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  return keys;
}

// The body must be a JSON array whose records each have a string "name"; property and session
// records have none and cannot go through here.
std::vector<std::string> Names(const std::string& batchBody) {
  std::vector<std::string> names;
  for (const Json& record : Json::parse(batchBody)) names.push_back(record["name"].get<std::string>());
  return names;
}

// The end is exclusive: Numbered("e", 40, 45) gives e40 to e44, which lets neighbouring ranges
// share a bound.
std::vector<std::string> Numbered(const std::string& stem, int from, int to) {
  std::vector<std::string> names;
  for (int i = from; i < to; ++i) names.push_back(stem + std::to_string(i));
  return names;
}

// Members are destroyed in reverse order, so the log collector, declared first, still listens
// while the runtime shuts down.
class LocalAnalyticsServiceTest : public ::testing::Test {
 protected:
  // Frames deliver the writer thread's log lines to the platform log.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    // The steady clock keeps the limit independent of changes to the system time. The condition is
    // tested before the deadline, so one that already holds succeeds at once.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      rt.Frame(0.016f);
      std::this_thread::sleep_for(2ms);
    }
    // One more frame after success, so that log lines queued since the last frame reach the
    // collector before the test looks at them.
    rt.Frame(0.016f);
    return true;
  }

  // Tests that look only at the file leave the url empty. The short interval keeps upload tests
  // fast; those that depend on timing or batch size override the fields.
  LocalAnalyticsOptions Options(const std::string& url = "") const {
    LocalAnalyticsOptions o;
    o.dataDirectory = dir.path();
    o.uploadUrl = url;
    o.uploadInterval = 100ms;
    return o;
  }

  std::string FilePath() const { return dir / LocalAnalyticsService::kFileName; }

  analyticstest::LogLines log;
  engine::Runtime rt;
  testing_support::TempDir dir;
};

TEST(AnalyticsRecordTest, WallTimeIsIsoUtcWithMilliseconds) {
  using std::chrono::milliseconds;
  using std::chrono::system_clock;
  // 1250 ms is one whole second and 250 ms.
  EXPECT_EQ(FormatIsoUtc(system_clock::time_point(milliseconds(1'250))), "1970-01-01T00:00:01.250Z");
  // The 7 ms left over must be padded to three digits, giving .007.
  EXPECT_EQ(FormatIsoUtc(system_clock::time_point(milliseconds(1'717'243'200'007))),
            "2024-06-01T12:00:00.007Z");
  // Times before 1970 must round down to the second, not toward zero: -1 ms is second -1 plus 999
  // ms.
  EXPECT_EQ(FormatIsoUtc(system_clock::time_point(milliseconds(-1))), "1969-12-31T23:59:59.999Z");
}

// The line is written by hand: what a JSON reader gets back must be what was captured, for any text
// and any number.
TEST(AnalyticsRecordTest, TextAndNumbersReadBackAsCaptured) {
  using API::LogEvent::AnalyticsRecord;
  // Bytes that are not valid UTF-8 come back as U+FFFD (EF BF BD), one for each bad byte: the cut
  // two-byte sequence gives two, the encoded surrogate three. The text with a NUL is built with
  // its length of 9, because a plain literal would end at the NUL.
  const struct {
    std::string in, out;
  } texts[] = {
      {"plain", "plain"},
      {"quote \" and \\ back", "quote \" and \\ back"},
      {"tab\tnew\nline\r\b\f", "tab\tnew\nline\r\b\f"},
      {std::string("nul\0and\x01\x1f", 9), std::string("nul\0and\x01\x1f", 9)},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\xB2", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\xB2"},
      {"bad \xFF end", "bad \xEF\xBF\xBD end"},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& t : texts) {
    AnalyticsRecord r;
    r.name = t.in;
    // The same text serves as event name, parameter name and parameter value, so escaping is
    // checked in all three places.
    r.params = {Parameter(t.in, t.in)};
    const std::string line = r.ToJsonLine();
    SCOPED_TRACE(line);
    // Checked first because parse throws on malformed text, while accept only returns false.
    ASSERT_TRUE(Json::accept(line));
    const Json j = Json::parse(line);
    EXPECT_EQ(j["name"], t.out);
    EXPECT_EQ(j["params"][t.out], t.out);
  }

  // Includes a whole number, negative zero, a very large value, the smallest positive double, and
  // 0.1 + 0.2, which needs 17 significant digits to read back exactly.
  const double numbers[] = {0.0125, 1800, -0.0, 1e300, 5e-324, -123456789.125, 0.1 + 0.2};
  for (const double v : numbers) {
    AnalyticsRecord r;
    r.params = {Parameter("v", v)};
    r.gameTime = v;
    const Json j = Json::parse(r.ToJsonLine());
    // The JSON library reads a number without a point or exponent as an integer, so 1800 has to be
    // written in a form such as 1800.0 to stay a float.
    ASSERT_TRUE(j["params"]["v"].is_number_float()) << v;
    EXPECT_EQ(j["params"]["v"].get<double>(), v);
    EXPECT_EQ(j["game_time"].get<double>(), v);
  }
  AnalyticsRecord notFinite;
  // JSON has no spelling for NaN or infinity. Writing null keeps the parameter's name and leaves
  // the line parseable.
  notFinite.params = {Parameter("nan", std::nan("")), Parameter("inf", HUGE_VAL)};
  EXPECT_EQ(Json::parse(notFinite.ToJsonLine())["params"], Json::parse(R"({"nan": null, "inf": null})"));

  // A name given twice keeps its first place and its last value.
  AnalyticsRecord twice;
  twice.params = {Parameter("a", "1"), Parameter("b", 2.0), Parameter("a", "3")};
  // Comparing the dumped text checks order and number form too: "a" stays ahead of "b" although
  // its last value came after it.
  EXPECT_EQ(Json::parse(twice.ToJsonLine())["params"].dump(), R"({"a":"3","b":2.0})");
}

TEST_F(LocalAnalyticsServiceTest, EveryRecordIsOneJsonLineInOrder) {
  LocalAnalyticsService service(Options());
  service.SetUserProperty("sign_up_method", "Google");
  service.SetSessionTimeoutDuration(1800);
  service.LogLoginEvent();
  // Moves the clock between the two events, so login is stamped 0 s and the impression 1.5 s of
  // real time.
  rt.Frame(1.5f);
  service.LogEvent("ad_impression", {Parameter("ad_source", "net"), Parameter("value", 0.0125)});
  // The file is read right after this call, so Flush must not return until the queued records are
  // written.
  service.Flush();

  const std::vector<std::string> lines = ReadLines(FilePath());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Json::parse(lines[0])["user_property"], Json({{"sign_up_method", "Google"}}));
  EXPECT_EQ(Json::parse(lines[1])["session_timeout_seconds"], 1800.0);

  const Json login = Json::parse(lines[2]);
  EXPECT_EQ(Keys(login), (std::vector<std::string>{"name", "params", "game_time", "real_time", "wall_time"}));
  EXPECT_EQ(login["name"], "login");
  // An event without parameters still has "params", as an empty object rather than null or a
  // missing key.
  EXPECT_TRUE(login["params"].is_object() && login["params"].empty());
  EXPECT_EQ(login["real_time"], 0.0);
  EXPECT_TRUE(std::regex_match(login["wall_time"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));

  const Json impression = Json::parse(lines[3]);
  EXPECT_EQ(Keys(impression["params"]), (std::vector<std::string>{"ad_source", "value"}));
  ASSERT_TRUE(impression["params"]["value"].is_number());
  EXPECT_DOUBLE_EQ(impression["params"]["value"].get<double>(), 0.0125);
  EXPECT_DOUBLE_EQ(impression["real_time"].get<double>(), 1.5);
  // One long frame advances game time only by the frame cap.
  EXPECT_NEAR(impression["game_time"].get<double>(), engine::Time::maximumDeltaTime(), 1e-6);
}

TEST_F(LocalAnalyticsServiceTest, DestructionWritesEverythingQueuedAndARestartAppends) {
  for (int run = 0; run < 2; ++run) {
    // Built inside the loop so that each pass ends with the destructor, with no Flush before it.
    // The second pass opens the file the first one left, and the names run on from e0 to e599
    // across both.
    LocalAnalyticsService service(Options());
    for (int i = 0; i < 300; ++i) service.LogEvent("e" + std::to_string(run * 300 + i), {});
  }
  const std::vector<std::string> lines = ReadLines(FilePath());
  ASSERT_EQ(lines.size(), 600u);
  for (int i = 0; i < 600; ++i) EXPECT_EQ(Json::parse(lines[i])["name"], "e" + std::to_string(i));
}

// Records are reused once written: one must carry nothing of the record it was before.
TEST_F(LocalAnalyticsServiceTest, AReusedRecordCarriesNothingOver) {
  LocalAnalyticsService service(Options());
  // Much longer than the "short" that later takes its place, so any text left over from the
  // earlier record would show.
  const std::string longText(200, 'x');
  // Each record is flushed before the next is logged, so it is already written and free for reuse.
  // A round writes five lines, so record k of a round is at round * 5 + k.
  for (int round = 0; round < 3; ++round) {
    service.LogEvent("many", {Parameter("a", longText), Parameter("b", 2.0), Parameter("c", longText)});
    service.Flush();
    service.LogEvent("one", {Parameter("b", "short")});
    service.Flush();
    service.SetUserProperty("p", "v");
    service.Flush();
    service.LogEvent("none", {});
    service.Flush();
    service.SetSessionTimeoutDuration(60);
    service.Flush();
  }
  const std::vector<std::string> lines = ReadLines(FilePath());
  ASSERT_EQ(lines.size(), 15u);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const Json many = Json::parse(lines[round * 5]);
    EXPECT_EQ(many["params"], Json({{"a", longText}, {"b", 2.0}, {"c", longText}}));
    const Json one = Json::parse(lines[round * 5 + 1]);
    EXPECT_EQ(one["name"], "one");
    EXPECT_EQ(one["params"], Json({{"b", "short"}}));
    const Json property = Json::parse(lines[round * 5 + 2]);
    // A property record must not show the "name" and "params" of the event written before it.
    EXPECT_EQ(Keys(property),
              (std::vector<std::string>{"user_property", "game_time", "real_time", "wall_time"}));
    EXPECT_EQ(property["user_property"], Json({{"p", "v"}}));
    const Json none = Json::parse(lines[round * 5 + 3]);
    EXPECT_EQ(none["name"], "none");
    EXPECT_TRUE(none["params"].is_object() && none["params"].empty());
    EXPECT_EQ(Json::parse(lines[round * 5 + 4])["session_timeout_seconds"], 60.0);
  }
}

TEST_F(LocalAnalyticsServiceTest, CollectionOffDropsRecordsUntilSwitchedOn) {
  LocalAnalyticsService service(Options());
  service.SetAnalyticsCollectionEnabled(false);
  service.LogEvent("lost", {});
  service.SetUserProperty("sign_up_method", "Google");
  service.SetAnalyticsCollectionEnabled(true);
  service.LogEvent("kept", {});
  service.Flush();

  const std::vector<std::string> lines = ReadLines(FilePath());
  // Both switches are recorded themselves, so the lines are off, on and "kept"; the event and the
  // property logged in between leave no line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Json::parse(lines[0])["collection_enabled"], false);
  EXPECT_EQ(Json::parse(lines[1])["collection_enabled"], true);
  EXPECT_EQ(Json::parse(lines[2])["name"], "kept");
  // Two records were dropped, but the notice appears once, not once per record.
  EXPECT_EQ(log.With("collection is off").size(), 1u);
}

TEST_F(LocalAnalyticsServiceTest, BatchesOfTwentyGoAtOnceAndTheRestAfterTheInterval) {
  RecordingServer server;
  ASSERT_TRUE(server.Start());
  LocalAnalyticsOptions o = Options(server.Url("?key=SECRET123"));
  o.uploadInterval = 500ms;  // long enough that the partial batch cannot go before all 45 are queued
  LocalAnalyticsService service(o);
  for (int i = 0; i < 45; ++i) service.LogEvent("e" + std::to_string(i), {Parameter("i", double(i))});

  // The count shows that the third request arrived, the pending number that the answered batches
  // have left the queue.
  ASSERT_TRUE(PumpUntil([&] { return service.pendingUploads() == 0 && server.count() >= 3; }));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(Names(requests[0].body), Numbered("e", 0, 20));
  EXPECT_EQ(Names(requests[1].body), Numbered("e", 20, 40));
  EXPECT_EQ(Names(requests[2].body), Numbered("e", 40, 45));
  EXPECT_EQ(requests[0].contentType, "application/json");
  EXPECT_EQ(requests[0].key, "SECRET123");
  // The uploaded records are the file's lines.
  const std::vector<std::string> lines = ReadLines(FilePath());
  ASSERT_EQ(lines.size(), 45u);
  // Batches hold 20, 20 and 5 records, so the third starts with record 40.
  EXPECT_EQ(Json::parse(requests[2].body)[0], Json::parse(lines[40]));
}

TEST_F(LocalAnalyticsServiceTest, AFailedBatchIsKeptAndSentAgainWithoutItsKeyInTheLog) {
  RecordingServer server;
  server.status = 503;
  ASSERT_TRUE(server.Start());
  LocalAnalyticsService service(Options(server.Url("?key=SECRET123")));
  for (const char* name : {"a", "b", "c"}) service.LogEvent(name, {});

  // A second request proves the failed batch was tried again before the server starts to accept.
  ASSERT_TRUE(PumpUntil([&] { return server.count() >= 2; }));
  server.status = 200;
  ASSERT_TRUE(PumpUntil([&] { return service.pendingUploads() == 0; }));

  const auto requests = server.requests();
  ASSERT_GE(requests.size(), 3u);
  for (const auto& r : requests) EXPECT_EQ(Names(r.body), (std::vector<std::string>{"a", "b", "c"}));
  const auto failures = log.With("failed (HTTP 503)");
  // Only the last request was answered with 200, so every earlier one must have left exactly one
  // failure line.
  ASSERT_EQ(failures.size(), requests.size() - 1);
  EXPECT_NE(failures[0].find(server.Url()), std::string::npos) << failures[0];
  for (const auto& line : log.lines) EXPECT_EQ(line.text.find("SECRET123"), std::string::npos) << line.text;
  for (const auto& line : ReadLines(FilePath())) EXPECT_EQ(line.find("SECRET123"), std::string::npos);
}

TEST_F(LocalAnalyticsServiceTest, BeyondTheBoundTheOldestPendingUploadsAreDroppedAndCounted) {
  RecordingServer server;
  server.status = 500;
  ASSERT_TRUE(server.Start());
  LocalAnalyticsOptions o = Options(server.Url());
  o.maxPendingUploads = 5;
  LocalAnalyticsService service(o);
  for (int i = 0; i < 8; ++i) service.LogEvent("e" + std::to_string(i), {});
  service.Flush();
  // The server refuses everything, so nothing leaves the queue by upload: of 8 events the bound of
  // 5 keeps e3 to e7.
  EXPECT_EQ(service.pendingUploads(), 5u);
  const auto drops = log.With("dropped the");
  ASSERT_FALSE(drops.empty());
  // The count is a running total and drops may be logged more than once, so only the last line has
  // to say 3.
  EXPECT_NE(drops.back().find("(3 in this run)"), std::string::npos) << drops.back();

  server.status = 200;
  ASSERT_TRUE(PumpUntil([&] { return service.pendingUploads() == 0; }));
  // Earlier requests may have been refused; the last one is the batch that emptied the queue.
  EXPECT_EQ(Names(server.requests().back().body), Numbered("e", 3, 8));
  EXPECT_EQ(ReadLines(FilePath()).size(), 8u);  // the file keeps all of them
}

TEST_F(LocalAnalyticsServiceTest, PendingUploadsAreTriedOnceMoreAtExit) {
  RecordingServer server;
  ASSERT_TRUE(server.Start());
  {
    LocalAnalyticsOptions o = Options(server.Url());
    // With an hour to wait and a single event, neither time nor batch size can trigger an upload
    // before the service is destroyed.
    o.uploadInterval = std::chrono::hours(1);
    LocalAnalyticsService service(o);
    service.LogEvent("last", {});
    service.Flush();
    EXPECT_EQ(server.count(), 0u);
  }
  // No frames are pumped here: the request must have arrived by the time the destructor returns.
  ASSERT_EQ(server.count(), 1u);
  EXPECT_EQ(Names(server.requests()[0].body), std::vector<std::string>{"last"});
}

// A server that never answers: the service's destruction (the game's exit) must not wait for it, whether
// a batch is on its way when exit comes or only the final try is left. Nothing is lost from the file.
TEST_F(LocalAnalyticsServiceTest, ExitDoesNotWaitForAServerThatNeverAnswers) {
  nettest::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  // With a batch size of 2, the first two of three events are sent at once and the third waits.
  // With 20, all three wait for the final try.
  for (const bool inFlight : {false, true}) {
    SCOPED_TRACE(inFlight ? "a batch in flight" : "the final try");
    // The collector lives for the whole test, so it is emptied to make the counts below apply to
    // this pass alone.
    log.lines.clear();
    std::chrono::steady_clock::time_point start;
    {
      LocalAnalyticsOptions o = Options(silent.Url("/collect"));
      o.uploadInterval = std::chrono::hours(1);
      o.batchSize = inFlight ? 2 : 20;  // a full batch goes at once
      LocalAnalyticsService service(o);
      for (const char* name : {"a", "b", "c"}) service.LogEvent(name, {});
      service.Flush();
      std::this_thread::sleep_for(300ms);  // the full batch is waiting for its answer by now
      // Taken as the last statement of the scope, so the measured time is that of the destructors.
      start = std::chrono::steady_clock::now();
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 1.0) << "its budget is 0.25 s; the request limit is 5 s";
    // Events in an unanswered request count as not uploaded: two in flight plus one waiting also
    // make 3.
    EXPECT_EQ(log.With("3 analytics events were not uploaded before exit").size(), 1u);
    EXPECT_TRUE(log.With("failed").empty()) << "the exit line alone tells what was left";
  }
  // Two passes of three events each append to the same file.
  EXPECT_EQ(ReadLines(FilePath()).size(), 6u);
}

TEST_F(LocalAnalyticsServiceTest, AFileThatCannotBeOpenedIsReportedOnceAndEventsStillUpload) {
  RecordingServer server;
  ASSERT_TRUE(server.Start());
  LocalAnalyticsOptions o = Options(server.Url());
  // Neither directory level exists, so opening the file there fails.
  o.dataDirectory = dir / "missing/deeper";
  LocalAnalyticsService service(o);
  for (const char* name : {"a", "b"}) service.LogEvent(name, {});

  ASSERT_TRUE(PumpUntil([&] { return server.count() >= 1; }));
  EXPECT_EQ(Names(server.requests()[0].body), (std::vector<std::string>{"a", "b"}));
  const auto errors = log.With("Cannot open");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("missing/deeper/analytics.jsonl"), std::string::npos) << errors[0];
  // The service must not create the missing directories itself.
  EXPECT_FALSE(std::filesystem::exists(o.dataDirectory));
}

}  // namespace
