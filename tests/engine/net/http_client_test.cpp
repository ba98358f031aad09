/*
 * Tries the HTTP client against servers inside the test process, a port that refuses connections
 * and local files, so no outside network is needed. Send hands the transfer to a worker and calls
 * back on the main thread during a later runtime frame, so its tests must keep frames running
 * until the reply is in. SendBlocking returns the reply to the calling thread and needs no frames.
 * Server handlers run on other threads and exchange signals with the tests through atomic flags.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/runtime.h"
#include "engine/net/local_server.h"
#include "engine/store/temp_dir.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using Clock = std::chrono::steady_clock;

// Replies are delivered inside Frame, so waiting without frames would never end. The limit is real
// time, not frame time, and done is checked before the clock, so a reply that came in the last
// frame still counts.
bool PumpUntil(engine::Runtime& rt, const std::function<bool()>& done, double seconds = 5) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > until) return false;
    rt.Frame(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs no frames, so nothing can be delivered meanwhile. It gives up silently after 5 s and leaves
// it to the caller's checks to show that the flag was never set.
void WaitFor(const std::atomic<bool>& flag) {
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (!flag.load() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpRequest Get(const std::string& url, float timeout = 5) {
  HttpRequest r;
  r.url = url;
  r.timeoutSeconds = timeout;
  return r;
}

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    srv.server.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content("hi there", "text/plain");
      // Set while the handler is still running, before the client can have the whole reply, so a
      // test needs some time after this flag before the transfer is done.
      served.store(true);
    });
    srv.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(
          req.body + "|" + req.get_header_value("X-Token") + "|" + req.get_header_value("User-Agent"),
          "text/plain");
    });
    srv.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    srv.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    srv.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Tells a test that its request has arrived and is now being held. The 3 s limit ends the
      // handler even if release is never set.
      entered.store(true);
      const auto until = Clock::now() + std::chrono::seconds(3);
      while (!release.load() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      res.set_content("late", "text/plain");
    });
    // /hop/N redirects N more times, then lands on /hello.
    srv.server.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // /hop/3 goes to /hop/2, /hop/1 and then /hello, so N is the exact number of redirects the
      // client has to follow.
      const int n = std::stoi(req.matches[1]);
      res.set_redirect(n <= 1 ? "/hello" : "/hop/" + std::to_string(n - 1));
    });
    // The client does read file addresses when asked directly; this is for checking that a server
    // can't send it to one.
    srv.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    // Comes after all handlers are registered, so no request can meet a half-filled table. The
    // result is checked in SetUp because a fatal assertion can't be used in a constructor.
    started = srv.Start();
  }
  // Lets a handler still held in /slow return at once and not after its 3 s, which matters to
  // tests that leave before the server has answered.
  ~HttpClientTest() override { release.store(true); }

  void SetUp() override { ASSERT_TRUE(started) << "local server did not start"; }

  // Declared before srv and so destroyed after it: handlers use these flags for as long as the
  // server exists.
  std::atomic<bool> served{false}, entered{false}, release{false};
  nettest::LocalServer srv;
  bool started = false;
};

TEST_F(HttpClientTest, GetIsDeliveredOnTheMainThreadOnlyOnALaterFrame) {
  engine::Runtime rt;
  HttpClient client;
  std::optional<HttpResponse> reply;
  std::thread::id deliveredOn;
  client.Send(Get(srv.Url("/hello")), [&](const HttpResponse& r) {
    reply = r;
    deliveredOn = std::this_thread::get_id();
  });
  EXPECT_EQ(client.pendingCount(), 1);

  WaitFor(served);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the worker has had time to finish
  EXPECT_FALSE(reply) << "delivered without a frame";
  // A transfer that is done but not delivered still counts as pending; the count drops to 0 only
  // once the callback has been served by a frame.
  EXPECT_EQ(client.pendingCount(), 1);

  ASSERT_TRUE(PumpUntil(rt, [&] { return reply.has_value(); }));
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  EXPECT_TRUE(reply->ok);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "hi there");
  EXPECT_EQ(client.pendingCount(), 0);
}

TEST_F(HttpClientTest, PostSendsBodyAndHeadersWithAUserAgent) {
  HttpRequest r;
  r.method = "POST";
  r.url = srv.Url("/echo");
  r.body = R"({"a":1})";
  r.headers["X-Token"] = "abc";
  const HttpResponse res = HttpClient::SendBlocking(r);
  ASSERT_TRUE(res.ok) << res.error;
  // The reply is body, token and user agent joined by bars. Cutting at the last bar leaves the
  // first two, so the agent's version number doesn't matter here.
  EXPECT_EQ(res.body.substr(0, res.body.rfind('|')), R"({"a":1}|abc)");
  EXPECT_NE(res.body.find("|engine-http/"), std::string::npos) << res.body;
}

TEST_F(HttpClientTest, FailuresReportStatusAndReason) {
  struct Case {
    const char* name;
    HttpRequest request;
    long status;
    const char* body;
  };
  HttpRequest put = Get(srv.Url("/hello"));
  put.method = "PUT";
  HttpRequest injected = Get(srv.Url("/hello"));
  // Sent as it stands, the line break would end this header and start a second one, so the client
  // has to refuse the request.
  injected.headers["X-Token"] = "a\r\nHost: elsewhere";
  // Status 0 means that the client ended with no usable HTTP reply, even where the server did
  // answer with redirects. An answer such as 404 is not ok either, but keeps its status and body.
  // Each failure must give a reason in error.
  const Case cases[] = {
      {"404 keeps status and body", Get(srv.Url("/missing")), 404, "not here"},
      {"500", Get(srv.Url("/broken")), 500, ""},
      {"unsupported method", put, 0, ""},
      {"header with a line break", injected, 0, ""},
      {"protocol outside http/https/file", Get("ftp://127.0.0.1:" + std::to_string(srv.port()) + "/x"), 0,
       ""},
      {"redirect to file://", Get(srv.Url("/to-file")), 0, ""},
      {"four redirects", Get(srv.Url("/hop/4")), 0, ""},
      {"malformed address", Get("http://"), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResponse res = HttpClient::SendBlocking(c.request);
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.status, c.status);
    EXPECT_EQ(res.body, c.body);
    EXPECT_FALSE(res.error.empty());
  }
  // The limit lies between the two: three redirects are followed, the fourth in the table above is
  // refused.
  const HttpResponse three = HttpClient::SendBlocking(Get(srv.Url("/hop/3")));
  EXPECT_TRUE(three.ok) << three.error;
  EXPECT_EQ(three.body, "hi there");
}

TEST_F(HttpClientTest, TimeOutIsHonoured) {
  const auto start = Clock::now();
  // The handler is still waiting when this returns; the fixture's destructor releases it.
  const HttpResponse res = HttpClient::SendBlocking(Get(srv.Url("/slow"), 0.3f));
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_FALSE(res.ok);
  EXPECT_EQ(res.status, 0);
  EXPECT_FALSE(res.error.empty());
  EXPECT_LT(took, 2.0) << "the handler answers after 3 s; the limit was 0.3 s";
}

TEST_F(HttpClientTest, DestroyedClientNeverCallsBack) {
  engine::Runtime rt;
  bool called = false;
  {
    HttpClient client;
    client.Send(Get(srv.Url("/slow")), [&](const HttpResponse&) { called = true; });
    // Makes sure the transfer is really under way, so the client is destroyed in the middle of it
    // and not while the request is still waiting to start.
    WaitFor(entered);
  }  // cancels and joins while the server still holds the request
  release.store(true);
  // These frames give a late reply the chance to be delivered; called would then turn true.
  for (int i = 0; i < 10; ++i) rt.Frame(0.016f);
  EXPECT_FALSE(called);
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Exit must not wait for a server that never answers: a stop reaches a waiting transfer at once.
TEST(HttpCancelTest, CancelAndDeadlineStopABlockingSendAtOnce) {
  nettest::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  // The request's own limit of 5 s is far above the times allowed below, so only the cancel or the
  // deadline can explain an early return.
  HttpRequest post = Get(silent.Url("/collect?key=s3cret"), 5);
  post.method = "POST";
  post.body = "[]";
  {
    SCOPED_TRACE("cancelled from another thread");
    engine::HttpCancel cancel;
    std::optional<HttpResponse> res;
    // The sender writes res and the test reads it only after join, so the two need no lock. cancel
    // is declared earlier and outlives the thread.
    std::thread sender([&] { res = HttpClient::SendBlocking(post, &cancel); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // connected and waiting by now
    const auto start = Clock::now();
    cancel.Cancel();
    sender.join();
    EXPECT_LT(SecondsSince(start), 0.2);
    ASSERT_TRUE(res);
    EXPECT_FALSE(res->ok);
    EXPECT_EQ(res->error, "cancelled");
    EXPECT_TRUE(cancel.stopped());
  }
  {
    SCOPED_TRACE("a deadline, the earliest of two");
    engine::HttpCancel cancel;
    const auto start = Clock::now();
    cancel.SetDeadline(start + std::chrono::milliseconds(250));
    // A later deadline must not push back an earlier one: the send ends after about 0.25 s, not 3
    // s. The lower bound of 0.24 leaves a little room for timer rounding.
    cancel.SetDeadline(start + std::chrono::seconds(3));
    EXPECT_FALSE(cancel.stopped());
    const HttpResponse res = HttpClient::SendBlocking(post, &cancel);
    const double took = SecondsSince(start);
    EXPECT_EQ(res.error, "cancelled");
    EXPECT_GE(took, 0.24);
    EXPECT_LT(took, 0.5);
    EXPECT_TRUE(cancel.stopped());
    // A stop is final: an HttpCancel that has passed its deadline also refuses sends begun
    // afterwards, so new work needs a new one.
    EXPECT_EQ(HttpClient::SendBlocking(post, &cancel).error, "cancelled") << "it stays stopped";
  }
}

TEST(HttpCancelTest, DestroyedClientStopsWaitingAtOnce) {
  nettest::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  engine::Runtime rt;
  bool called = false;
  // Held by pointer so that the destruction, which has to stop the transfer and join the worker,
  // can be timed by itself.
  auto client = std::make_unique<HttpClient>();
  client->Send(Get(silent.Url("/x"), 5), [&](const HttpResponse&) { called = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = Clock::now();
  client.reset();
  EXPECT_LT(SecondsSince(start), 0.2) << "libcurl looks at a progress callback only about once a second";
  for (int i = 0; i < 5; ++i) rt.Frame(0.016f);
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, LoopbackRequestsIgnoreProxySettings) {
  // A proxy that does not exist: had the request gone through it, it would fail.
  setenv("http_proxy", "http://127.0.0.1:9", 1);
  // For http addresses libcurl reads only the lower-case http_proxy and otherwise falls back on
  // ALL_PROXY, so both are set to close off either route.
  setenv("ALL_PROXY", "http://127.0.0.1:9", 1);
  const HttpResponse res = HttpClient::SendBlocking(Get(srv.Url("/hello")));
  // The environment belongs to the whole process, so both are cleared again before later tests
  // send anything.
  unsetenv("http_proxy");
  unsetenv("ALL_PROXY");
  EXPECT_TRUE(res.ok) << res.error;
}

TEST(HttpClientNoServerTest, UnreachablePortFailsFastWithStatusZero) {
  // A bound socket that never listens: connections to it are refused.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0 here, which makes the system pick a free one; getsockname then reads back
  // which.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const int port = ntohs(addr.sin_port);

  engine::Runtime rt;
  HttpClient client;
  std::optional<HttpResponse> reply;
  client.Send(Get("http://127.0.0.1:" + std::to_string(port) + "/x?token=s3cret"),
              [&](const HttpResponse& r) { reply = r; });
  EXPECT_TRUE(PumpUntil(
      rt, [&] { return reply.has_value(); }, 2.0))
      << "should not wait for the 5 s limit";
  // Held open until the reply is in, so that no other process can take the port and answer on it.
  close(fd);
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->ok);
  EXPECT_EQ(reply->status, 0);
  EXPECT_FALSE(reply->error.empty());
  // Error texts may end up in a log, so they must not repeat the query part of the address.
  EXPECT_EQ(reply->error.find("s3cret"), std::string::npos) << reply->error;
}

TEST(HttpClientNoServerTest, ReadsFilesAndReportsMissingOnes) {
  testing_support::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before it is read.
  std::ofstream(dir / "config.json") << R"({"k":1})";
  const HttpResponse found = HttpClient::SendBlocking(Get("file://" + (dir / "config.json")));
  EXPECT_TRUE(found.ok) << found.error;
  EXPECT_EQ(found.body, R"({"k":1})");
  const HttpResponse missing = HttpClient::SendBlocking(Get("file://" + (dir / "absent.json")));
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.empty());
}

TEST(HttpClientNoServerTest, ARequestCanLowerTheBodyLimitAndReadTheBodyOnTheWorker) {
  testing_support::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::ofstream(dir / "big.json") << std::string(3000, 'x');
  engine::Runtime rt;
  HttpClient client;
  const std::thread::id mainThread = std::this_thread::get_id();
  // The file has 3000 bytes. A limit of 2048 is too small and appears as 2 KiB in the error; a
  // limit of exactly 3000 still lets the body through.
  for (const std::size_t limit : {std::size_t{2048}, std::size_t{3000}}) {
    SCOPED_TRACE(limit);
    HttpRequest request = Get("file://" + (dir / "big.json"));
    request.maxBodyBytes = limit;
    std::optional<HttpResponse> reply;
    // Made anew for each limit and empty until the first callback runs, so the check below also
    // proves that this callback runs for a reply that failed.
    std::optional<bool> onWorkerThread;
    // The first callback runs on the worker and may change the reply; the second gets the changed
    // reply on the main thread. Heavy parsing can thus stay out of the frame.
    client.Send(
        request,
        [&](HttpResponse& r) {
          onWorkerThread = std::this_thread::get_id() != mainThread;
          r.body = std::to_string(r.body.size());
        },
        [&](const HttpResponse& r) { reply = r; });
    ASSERT_TRUE(PumpUntil(rt, [&] { return reply.has_value(); }));
    EXPECT_EQ(onWorkerThread, true);
    if (limit < 3000) {
      EXPECT_FALSE(reply->ok);
      EXPECT_EQ(reply->error, "reply larger than 2 KiB");
    } else {
      EXPECT_TRUE(reply->ok) << reply->error;
      EXPECT_EQ(reply->body, "3000") << "what the worker made of it";
    }
  }
}

TEST(HttpClientNoServerTest, WithoutARuntimeTheRequestIsRefusedAtOnce) {
  HttpClient client;
  std::optional<HttpResponse> reply;
  client.Send(Get("http://127.0.0.1:1/"), [&](const HttpResponse& r) { reply = r; });
  // With no runtime there are no frames to deliver in, so the callback runs inside Send itself.
  // Callers must be ready for it before Send returns.
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->ok);
  EXPECT_FALSE(reply->error.empty());
  EXPECT_EQ(client.pendingCount(), 0);
}

TEST(HttpClientRedactTest, DropsUserInfoQueryAndFragment) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://example.com/config?key=secret", "https://example.com/config"},
      {"https://user:pw@example.com:8443/a/b?x=1#f", "https://example.com:8443/a/b"},
      {"http://example.com/path@v2?x", "http://example.com/path@v2"},
      {"http://a@b@example.com", "http://example.com"},
      {"file:///tmp/remote.json", "file:///tmp/remote.json"},
      {"http://example.com/#frag", "http://example.com/"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(HttpClient::RedactedUrl(in), out) << in;
}

}  // namespace
