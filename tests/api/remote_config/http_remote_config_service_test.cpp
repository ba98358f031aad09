/*
 * Fetches JSON from a local server and checks what the service makes of it. A fetched reply stays
 * inactive until Activate, and callbacks arrive on later frames, so the fixture's helpers pump the
 * runtime until the callback has run. Tests choose the reply by setting the fixture's body before
 * a fetch. They cover text conversion, failed replies, size and depth limits, caching, and
 * destruction with work still pending.
 */
#include "api/remote_config/http_remote_config_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "api/remote_config/remote_test_support.h"
#include "engine/core/runtime.h"
#include "engine/net/local_server.h"

namespace {

using API::RemoteConfig::ConfigValue;
using API::RemoteConfig::HttpRemoteConfigService;
using API::RemoteConfig::LastFetchStatus;
using API::RemoteConfig::RemoteData;
using remotetest::PumpUntil;

// The request handlers use body and hits through this, so the server is declared after them and
// destroyed first.
class HttpRemoteConfigServiceTest : public ::testing::Test {
 protected:
  HttpRemoteConfigServiceTest() {
    // The handler reads body without a lock, so tests set it only while no request is running.
    srv.server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(body, "application/json");
    });
    srv.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    started = srv.Start();
  }
  // A fatal assertion in a constructor would not stop the test, so the result of Start is kept and
  // checked here.
  void SetUp() override { ASSERT_TRUE(started); }

  /// Fetches and waits for the answer.
  std::optional<bool> FetchWith(HttpRemoteConfigService& service, double cacheSeconds = 0) {
    // Stays empty if no answer comes while pumping, so a caller can tell success, failure and
    // silence apart.
    std::optional<bool> result;
    service.Fetch(cacheSeconds, [&](bool ok) { result = ok; });
    PumpUntil(rt, [&] { return result.has_value(); });
    return result;
  }
  void ActivateNow(HttpRemoteConfigService& service) {
    bool done = false;
    // The flag passed to the callback is ignored; tests look at the values afterwards instead.
    service.Activate([&](bool) { done = true; });
    PumpUntil(rt, [&] { return done; });
  }

  engine::Runtime rt;
  std::string body = "{}";
  std::atomic<int> hits{0};
  nettest::LocalServer srv;
  bool started = false;
};

TEST_F(HttpRemoteConfigServiceTest, FetchedJsonBecomesTextOnlyOnceActivated) {
  body = R"({"label":"hello","n":5,"f":12.5,"b":true,"nothing":null,
             "ads":{"MaxTimeLoadAOAInStart":7,"IsShowBanner":false},
             "ads_text":"{\"MaxTimeLoadAOAInStart\":7}","list":[1,"a"]})";
  HttpRemoteConfigService service(srv.Url("/config"));
  bool defaultsSet = false;
  service.SetDefaults({{"n", RemoteData(2)}, {"only_default", RemoteData(30.0f)}},
                      [&] { defaultsSet = true; });
  EXPECT_FALSE(defaultsSet) << "completes on a later frame";

  ASSERT_EQ(FetchWith(service), true);
  EXPECT_TRUE(defaultsSet);
  EXPECT_EQ(service.lastFetchStatus(), LastFetchStatus::Success);
  EXPECT_EQ(service.GetValue("n").StringValue(), "2") << "not active before Activate";
  EXPECT_EQ(service.GetValue("n").source(), ConfigValue::Source::Default);

  ActivateNow(service);
  // Strings lose their quotes, while objects and arrays become compact JSON. An object's keys come
  // out sorted: IsShowBanner precedes MaxTimeLoadAOAInStart, the reverse of the reply.
  const std::pair<const char*, const char*> expected[] = {
      {"label", "hello"},
      {"n", "5"},
      {"f", "12.5"},
      {"b", "true"},
      {"nothing", "null"},
      {"ads", R"({"IsShowBanner":false,"MaxTimeLoadAOAInStart":7})"},
      {"ads_text", R"({"MaxTimeLoadAOAInStart":7})"},
      {"list", R"([1,"a"])"},
      {"only_default", "30"},
  };
  for (const auto& [key, text] : expected) EXPECT_EQ(service.GetValue(key).StringValue(), text) << key;
  EXPECT_EQ(service.GetValue("n").source(), ConfigValue::Source::Remote);
  EXPECT_EQ(service.GetValue("absent").source(), ConfigValue::Source::Static);
  // The list is sorted and includes a key that has only a default.
  EXPECT_EQ(service.Keys(), (std::vector<std::string>{"ads", "ads_text", "b", "f", "label", "list", "n",
                                                      "nothing", "only_default"}));
}

TEST_F(HttpRemoteConfigServiceTest, BadRepliesFailTheFetchAndKeepTheActiveValues) {
  body = R"({"n":5})";
  remotetest::LogLines log;
  HttpRemoteConfigService good(srv.Url("/config?key=s3cret"));
  ASSERT_EQ(FetchWith(good), true);
  ActivateNow(good);

  // The first three replies arrive normally but are not JSON objects; the third is a string that
  // merely contains braces. The last has a valid body and fails by its status alone.
  const struct {
    const char* body;
    const char* path;
    const char* why;
  } cases[] = {
      {"[1,2]", "/config?key=s3cret", "an array"},
      {"not json", "/config?key=s3cret", "not JSON"},
      {"\"{}\"", "/config?key=s3cret", "a string"},
      {"{}", "/broken?key=s3cret", "HTTP 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    body = c.body;
    HttpRemoteConfigService service(srv.Url(c.path));
    ASSERT_EQ(FetchWith(service), false);
    EXPECT_EQ(service.lastFetchStatus(), LastFetchStatus::Failure);
    EXPECT_TRUE(
        log.Count(engine::LogLevel::Warning, {c.why, srv.Url(c.path).substr(0, srv.Url(c.path).find('?'))}))
        << "the reason and the address without its query";
  }
  // A failure after a success leaves what was activated.
  body = "[]";
  ASSERT_EQ(FetchWith(good), false);
  // Activating after a failed fetch must not replace or clear the values from the earlier success.
  ActivateNow(good);
  EXPECT_EQ(good.GetValue("n").StringValue(), "5");
  EXPECT_FALSE(log.Mentions("s3cret"));
}

// Nested(3) gives [[[1]]].
std::string Nested(int depth, const std::string& inside = "1") {
  return std::string(static_cast<std::size_t>(depth), '[') + inside +
         std::string(static_cast<std::size_t>(depth), ']');
}

std::string Repeat(const std::string& part, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += part;
  return out;
}

// Hostile replies: the key that breaks a limit is skipped with one line naming it and the limit;
// the rest of the reply is kept. Before the limits the deep value crashed in dump().
TEST_F(HttpRemoteConfigServiceTest, AValueBeyondALimitIsSkippedAndTheRestKept) {
  using S = HttpRemoteConfigService;
  std::string manyKeys = R"({"n":5,"zz_known":"kept")";
  // Starting at 100000 gives all names the same length, so their alphabetical order is also their
  // numeric order.
  for (int i = 0; i < 20000; ++i) manyKeys += ",\"x" + std::to_string(100000 + i) + "\":" + std::to_string(i);
  manyKeys += "}";
  // An object counts as a level too: 32 arrays inside one make 33. The large array is 16387 bytes
  // of text. The last case has 20002 keys; keeping 256 drops 19746, of which the line names five
  // and counts 19741 more.
  const struct {
    std::string name, body, skipped, limit;
  } cases[] = {
      {"deep", R"({"n":5,"bad":)" + Nested(100000) + "}", "\"bad\"",
       "skipped 1 key whose value nests deeper than 32 levels"},
      {"just too deep", R"({"n":5,"bad":)" + Nested(S::kMaxValueDepth + 1) + "}", "\"bad\"",
       "nests deeper than 32 levels"},
      {"deep in an object", R"({"n":5,"bad":{"a":)" + Nested(S::kMaxValueDepth) + "}}", "\"bad\"",
       "nests deeper than 32 levels"},
      {"large", R"({"n":5,"bad":")" + std::string(S::kMaxValueBytes + 1, 'x') + "\"}",
       "\"bad\" (16385 bytes)", "skipped 1 key whose value is longer than 16384 bytes"},
      {"large array", R"({"n":5,"bad":[)" + Repeat("1,", S::kMaxValueBytes / 2) + "1]}", "\"bad\"",
       "skipped 1 key whose value is longer than 16384 bytes"},
      {"long key", R"({"n":5,")" + std::string(S::kMaxKeyBytes + 1, 'b') + "\":1}", "(257 bytes)",
       "skipped 1 key longer than 256 bytes"},
      {"many keys", manyKeys, "dropped 19746 keys beyond the 256 kept (of 20002 usable)", "and 19741 more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    body = c.body;
    remotetest::LogLines log;
    HttpRemoteConfigService service(srv.Url("/config"));
    bool defaultsSet = false;
    // The default is what makes zz_known a key the app knows. It sorts last, so without that
    // preference it would be among the keys dropped.
    service.SetDefaults({{"zz_known", RemoteData(std::string("default"))}}, [&] { defaultsSet = true; });
    ASSERT_EQ(FetchWith(service), true);
    ActivateNow(service);
    EXPECT_EQ(service.GetValue("n").StringValue(), "5");
    // Static means neither a remote value nor a default exists: the offending key is left out, not
    // cut short.
    EXPECT_EQ(service.GetValue("bad").source(), ConfigValue::Source::Static);
    EXPECT_LE(service.Keys().size(), S::kMaxKeys);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {c.skipped.c_str(), c.limit.c_str(), srv.Url("/config")}),
              1);
    if (c.name == "many keys") {
      EXPECT_EQ(service.GetValue("zz_known").StringValue(), "kept") << "a key the app knows is kept first";
      EXPECT_EQ(service.GetValue("x100000").StringValue(), "0");
    }
  }
}

TEST_F(HttpRemoteConfigServiceTest, ValuesWithinTheLimitsReadAsBefore) {
  const std::string deepest = Nested(HttpRemoteConfigService::kMaxValueDepth);
  // The nesting and the long string sit exactly on their limits. The first "twice" is far too
  // deep, but the later value replaces it, so it must not cause a warning either.
  body = R"({"deepest":)" + deepest + R"(,"twice":)" + Nested(1000) + R"(,"twice":2,"big":")" +
         std::string(HttpRemoteConfigService::kMaxValueBytes, 'x') + "\"}";
  remotetest::LogLines log;
  HttpRemoteConfigService service(srv.Url("/config"));
  ASSERT_EQ(FetchWith(service), true);
  ActivateNow(service);
  EXPECT_EQ(service.GetValue("deepest").StringValue(), deepest);
  EXPECT_EQ(service.GetValue("twice").StringValue(), "2") << "a repeated key: the last value counts";
  EXPECT_EQ(service.GetValue("big").StringValue().size(), HttpRemoteConfigService::kMaxValueBytes);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {}), 0);

  // Past the reply limit (far under the client's own) nothing is read.
  body = R"({"n":")" + std::string(HttpRemoteConfigService::kMaxReplyBytes, 'x') + "\"}";
  ASSERT_EQ(FetchWith(service), false);
  EXPECT_TRUE(log.Count(engine::LogLevel::Warning, {"reply larger than 1 MiB"}));
  ActivateNow(service);
  EXPECT_EQ(service.GetValue("twice").StringValue(), "2");
}

TEST_F(HttpRemoteConfigServiceTest, WithoutAnAddressTheFetchFailsOnALaterFrame) {
  remotetest::LogLines log;
  HttpRemoteConfigService service("");
  std::optional<bool> result;
  service.Fetch(0, [&](bool ok) { result = ok; });
  // Tests that the optional is still empty, meaning no callback ran inside Fetch; the check after
  // the frame tests the value false.
  EXPECT_FALSE(result);
  rt.Frame(0.016f);
  EXPECT_EQ(result, false);
  EXPECT_EQ(service.lastFetchStatus(), LastFetchStatus::Failure);
  EXPECT_TRUE(log.Mentions("no address"));
}

TEST_F(HttpRemoteConfigServiceTest, CacheLifetimeSkipsTheServerOnlyAfterASuccess) {
  HttpRemoteConfigService service(srv.Url("/config"));
  ASSERT_EQ(FetchWith(service, 60), true);
  // Within the 60 s lifetime this fetch still reports success, but from the earlier reply, so the
  // hit count stays at 1. A lifetime of 0 asks the server again.
  ASSERT_EQ(FetchWith(service, 60), true);
  EXPECT_EQ(hits.load(), 1);
  ASSERT_EQ(FetchWith(service, 0), true);
  EXPECT_EQ(hits.load(), 2);
}

TEST_F(HttpRemoteConfigServiceTest, ADestroyedServiceNeverCallsBack) {
  bool called = false;
  {
    HttpRemoteConfigService service(srv.Url("/config"));
    service.Fetch(0, [&](bool) { called = true; });
    service.CheckDependencies([&](bool, const std::string&) { called = true; });
  }
  // Enough frames for a late answer to surface; either callback would set the flag, which outlives
  // the service.
  remotetest::Frames(rt, 20);
  EXPECT_FALSE(called);
}

}  // namespace
