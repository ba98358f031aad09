/*
 * Runs HTTP and file transfers through libcurl and hands the replies back to the main thread. Send
 * starts a thread that calls Perform, which checks the request, sets up an easy handle and drives
 * it in Run; the reply then travels through the runtime's queue to `done`. SendBlocking takes the
 * same path without the thread or the queue. Workers and posted replies share a small block
 * holding the alive flag, the pending count and the client's HttpCancel, so they can outlast the
 * client object. Run registers its multi handle with the HttpCancel, so that a stop from another
 * thread ends its wait.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

// The mutex guards every field here. The handles in `waiting` are borrowed: Run owns them and
// takes each out before freeing it.
struct HttpCancel::State {
  std::mutex mutex;
  bool cancelled = false;
  std::optional<Clock::time_point> deadline;
  // Transfers waiting now, woken when the stop comes.
  std::vector<CURLM*> waiting;

  // Call with the mutex held: Run needs the same mutex to withdraw its handle, so no handle can be
  // freed while it is being woken.
  void WakeAll() {
    for (CURLM* m : waiting) curl_multi_wakeup(m);
  }
};

HttpCancel::HttpCancel() : state_(std::make_unique<State>()) {}
// Defined here because the unique_ptr needs the complete State to delete it.
HttpCancel::~HttpCancel() = default;

void HttpCancel::Cancel() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->cancelled = true;
  state_->WakeAll();
}

// The deadline can only move earlier: with one set 10 s ahead, a call for 15 s changes nothing and
// a call for 8 s replaces it.
void HttpCancel::SetDeadline(Clock::time_point deadline) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->deadline && *state_->deadline <= deadline) return;
  state_->deadline = deadline;
  state_->WakeAll();  // their waits were sized for the old deadline
}

bool HttpCancel::stopped() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->cancelled || (state_->deadline && Clock::now() >= *state_->deadline);
}

// The friend through which Run reaches the private state, which keeps libcurl's types out of the
// header.
struct HttpCancelAccess {
  static void Add(HttpCancel& c, CURLM* multi) {
    std::lock_guard<std::mutex> lock(c.state_->mutex);
    c.state_->waiting.push_back(multi);
  }
  static void Remove(HttpCancel& c, CURLM* multi) {
    std::lock_guard<std::mutex> lock(c.state_->mutex);
    std::erase(c.state_->waiting, multi);
  }
  /// Milliseconds a wait may last, at most `cap`; 0 once stopped.
  static int WaitMs(HttpCancel& c, int cap) {
    std::lock_guard<std::mutex> lock(c.state_->mutex);
    if (c.state_->cancelled) return 0;
    if (!c.state_->deadline) return cap;
    // Rounded up, because Run takes 0 to mean stopped: 0.4 ms left gives a wait of 1, and a
    // deadline already past gives 0. Clamping before the cast keeps a far deadline from
    // overflowing int.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*c.state_->deadline - HttpCancel::Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, cap));
  }
};

namespace {

// Larger replies are cut off and reported as failures rather than filling memory.
constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;
constexpr long kMaxRedirects = 3;

// Workers can arrive here together, so call_once lets one initialise while the others wait. A
// failure is remembered and not tried again.
bool GlobalInit() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) Log::Error("HttpClient: libcurl could not be initialised; every request will fail");
  });
  return ready;
}

const std::string& UserAgent() {
  static const std::string agent =
      std::string("engine-http/1.0 libcurl/") + curl_version_info(CURLVERSION_NOW)->version;
  return agent;
}

// What OnData fills during a transfer. It lives on Perform's stack and must stay there until Run
// returns, as libcurl holds a pointer to it.
struct Transfer {
  std::string body;
  std::size_t maxBody = kMaxBodyBytes;
  bool tooLarge = false;
};

// Returning fewer bytes than were offered makes libcurl fail the transfer with a general write
// error; `tooLarge` lets Perform name the real cause. With a limit of 1000 and 900 bytes held, a
// chunk of 100 still fits, while one of 200 is refused whole.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->body.size() + n > t->maxBody) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

// The size test comes first so that std::equal cannot read past the end of `b`. The casts are
// needed because std::tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A line break inside a header would start another header, and a zero byte would cut the text
// short once it is passed on as a C string.
bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Proxy settings from the environment must not send requests for this machine elsewhere.
bool IsLoopback(const std::string& url) {
  // The address is parsed instead of searched, so that "localhost" in a path or query does not
  // count. An address that cannot be parsed gives false and keeps the proxy settings.
  CURLU* u = curl_url();
  if (!u) return false;
  bool loopback = false;
  char* host = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
    const std::string_view h(host);
    loopback = EqualsNoCase(h, "localhost") || h == "[::1]" || h.rfind("127.", 0) == 0;
  }
  curl_free(host);
  curl_url_cleanup(u);
  return loopback;
}

// The search resumes after the inserted text, so a replacement that contains `what` cannot loop
// for ever; an empty `what` would match at every position.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

// libcurl's messages may quote the address; keep its secret parts out of them.
std::string ScrubbedError(std::string error, const std::string& url) {
  // The whole address goes first: with the query already cut out it would no longer match, and the
  // user info in it would stay.
  ReplaceAll(error, url, HttpClient::RedactedUrl(url));
  const std::size_t q = url.find('?');
  // Without a '#' the count wraps to a huge number, which substr limits to the end of the text;
  // "?k=1#top" gives "?k=1".
  if (q != std::string::npos) ReplaceAll(error, url.substr(q, url.find('#', q) - q), "");
  return error;
}

// Uses a larger unit only when it divides exactly: 2048 becomes "2 KiB", but 1536 stays "1536
// bytes".
std::string SizeText(std::size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// Not a code libcurl returns from a transfer: ours for one stopped through its HttpCancel.
constexpr CURLcode kStopped = CURLE_ABORTED_BY_CALLBACK;

// The transfer through a multi handle, so that a stop wakes its wait at once (the easy interface only
// looks at a stop about once a second while the other side is silent).
CURLcode Run(CURL* curl, HttpCancel* cancel) {
  CURLM* multi = curl_multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
    curl_multi_cleanup(multi);
    return CURLE_FAILED_INIT;
  }
  // Registered before the first wait. libcurl remembers a wakeup sent while no poll is running and
  // ends the next poll at once, so a stop between WaitMs and the poll is not missed.
  if (cancel) HttpCancelAccess::Add(*cancel, multi);
  // Without a stop to watch for, the wait only needs to end for libcurl's own timers, which it does.
  constexpr int kMaxWaitMs = 1000;
  CURLcode rc = CURLE_OK;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      rc = CURLE_FAILED_INIT;
      break;
    }
    // Tested before the stop, so a transfer that completes in this pass keeps its own result even
    // if it was cancelled meanwhile.
    if (running == 0) {
      int left = 0;
      CURLMsg* msg = curl_multi_info_read(multi, &left);
      rc = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_FAILED_INIT;
      break;
    }
    const int waitMs = cancel ? HttpCancelAccess::WaitMs(*cancel, kMaxWaitMs) : kMaxWaitMs;
    if (waitMs == 0) {
      rc = kStopped;
      break;
    }
    if (curl_multi_poll(multi, nullptr, 0, waitMs, nullptr) != CURLM_OK) {
      rc = CURLE_FAILED_INIT;
      break;
    }
  }
  // Must come before the cleanup below, or a Cancel on another thread could wake a freed handle.
  if (cancel) HttpCancelAccess::Remove(*cancel, multi);
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  return rc;
}

// libcurl reads 0 as no limit, so the result is at least 1: 0.0001 s rounds to 0 and becomes 1,
// while 2.5 s gives 2500. The cap of one day keeps the product within a 32-bit long.
long TimeoutMs(float seconds) {
  if (!(seconds > 0)) return 1;  // a limit of zero (or NaN) fails at once instead of meaning "no limit"
  return std::max(1L, std::lround(std::min(seconds, 86400.0f) * 1000.0f));
}

// Does the whole request on the calling thread. Bad input, a failed setup and a failed transfer
// all come back as a response with `ok` false and `error` set.
HttpResponse Perform(const HttpRequest& request, HttpCancel* cancel) {
  HttpResponse out;
  const bool post = EqualsNoCase(request.method, "POST");
  if (!post && !EqualsNoCase(request.method, "GET")) {
    out.error = "unsupported method \"" + request.method + "\" (GET or POST)";
    return out;
  }
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || name.find(':') != std::string::npos || HasControl(name) || HasControl(value)) {
      out.error = "bad header \"" + name + "\": names must be non-empty without ':', values on one line";
      return out;
    }
  }
  if (!GlobalInit()) {
    out.error = "libcurl is not available";
    return out;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "could not start a transfer";
    return out;
  }

  Transfer transfer;
  // A request can lower the limit but not raise it; 0 leaves the default in place.
  if (request.maxBodyBytes > 0) transfer.maxBody = std::min(request.maxBodyBytes, kMaxBodyBytes);
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) {
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  }

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Keeps libcurl from using signals for time-outs; they act on the whole process and do not suit
  // transfers on several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
  // file is allowed for the address the caller gives but not for redirects, so a server cannot
  // steer a request to a local file.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS,
                   static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS | CURLPROTO_FILE));
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, TimeoutMs(request.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, UserAgent().c_str());
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // The pattern matches every host, which turns the proxy off for this transfer.
  if (IsLoopback(request.url)) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // The explicit size lets a body with zero bytes go out whole. libcurl does not copy the body
    // given below, so `request` must stay unchanged until Run returns.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
  }

  const CURLcode rc = Run(curl, cancel);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  char* scheme = nullptr;
  curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
  // Worked out before the cleanup, because the scheme text belongs to the handle.
  const bool isFile = scheme && EqualsNoCase(scheme, "file");
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);

  if (rc != CURLE_OK) {
    // Tested first, since the code alone would only report a write error.
    if (transfer.tooLarge) {
      out.error = "reply larger than " + SizeText(transfer.maxBody);
    } else if (rc == kStopped) {
      out.error = "cancelled";
    } else {
      out.error = curl_easy_strerror(rc);
      if (errorBuffer[0]) out.error += std::string(": ") + errorBuffer;
    }
    out.error = ScrubbedError(out.error, request.url);
    return out;
  }
  // Reached only by completed transfers: a partial body is dropped above, while the body of an
  // HTTP error such as 404 is kept for the caller.
  out.body = std::move(transfer.body);
  // A file read has no HTTP status, so `status` stays 0 and completion alone counts as success.
  if (isFile) {
    out.ok = true;
    return out;
  }
  out.status = status;
  out.ok = status >= 200 && status < 300;
  if (!out.ok) out.error = "HTTP " + std::to_string(status);
  return out;
}

}  // namespace

struct HttpClient::Impl {
  // Outlives the client in the replies already posted: a reply whose client is gone is dropped.
  struct Shared {
    std::atomic<bool> alive{true};
    std::atomic<int> pending{0};
    HttpCancel cancel;
  };
  struct Worker {
    std::thread thread;
    // Set as the thread's last step, so that joining a finished worker hardly waits.
    std::shared_ptr<std::atomic<bool>> finished;
  };

  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  std::mutex mutex;
  std::vector<Worker> workers;

  // Send calls this each time so that ended threads do not pile up until the destructor. The join
  // has to precede the erase, because destroying a joinable std::thread ends the program.
  void JoinFinished() {
    std::lock_guard<std::mutex> lock(mutex);
    std::erase_if(workers, [](Worker& w) {
      if (!w.finished->load()) return false;
      w.thread.join();
      return true;
    });
  }
};

HttpClient::HttpClient() : impl_(std::make_shared<Impl>()) {}

HttpClient::~HttpClient() {
  // Cleared before the cancel, so that workers released by it already see a dead client and skip
  // `onWorker`.
  impl_->shared->alive.store(false);
  impl_->shared->cancel.Cancel();  // a destroyed client stops waiting for its replies
  std::vector<Impl::Worker> workers;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Moved out under the lock so that the joins run without holding it.
    workers.swap(impl_->workers);
  }
  for (auto& w : workers) w.thread.join();
}

void HttpClient::Send(HttpRequest request, std::function<void(const HttpResponse&)> done) {
  Send(std::move(request), nullptr, std::move(done));
}

void HttpClient::Send(HttpRequest request, std::function<void(HttpResponse&)> onWorker,
                      std::function<void(const HttpResponse&)> done) {
  Runtime* rt = Runtime::Current();
  if (!rt) {
    HttpResponse refused;
    refused.error = "no running runtime to deliver the reply to";
    if (done) done(refused);
    return;
  }
  impl_->JoinFinished();
  // A plain pointer used from the worker. It stays valid because the client, whose destructor
  // joins the workers, must go before the runtime.
  MainThreadQueue* queue = &rt->mainThread();
  auto shared = impl_->shared;
  auto finished = std::make_shared<std::atomic<bool>>(false);
  // Counted before the thread starts, so that a fast reply cannot lower the count first.
  shared->pending.fetch_add(1);
  std::thread thread([queue, shared, finished, request = std::move(request), onWorker = std::move(onWorker),
                      done = std::move(done)]() mutable {
    HttpResponse response = Perform(request, &shared->cancel);
    if (onWorker && shared->alive.load()) onWorker(response);
    // Posted even for a dead client, so that `done` (and what it holds) is released on the main thread.
    queue->Post([shared, done = std::move(done), response = std::move(response)] {
      if (!shared->alive.load()) return;
      // Lowered before `done` runs, so a callback that asks for pendingCount does not find its own
      // request in it.
      shared->pending.fetch_sub(1);
      if (done) done(response);
    });
    finished->store(true);
  });
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->workers.push_back({std::move(thread), std::move(finished)});
}

HttpResponse HttpClient::SendBlocking(const HttpRequest& request, HttpCancel* cancel) {
  return Perform(request, cancel);
}

int HttpClient::pendingCount() const { return impl_->shared->pending.load(); }

// Cuts the query and fragment, then the user info: "user:pw@host/a?x=1" becomes "user:pw@host/a",
// its host part ends at 12, the '@' is at 7, and erasing 8 characters leaves "host/a".
std::string HttpClient::RedactedUrl(const std::string& url) {
  std::string out = url.substr(0, url.find_first_of("?#"));
  const std::size_t scheme = out.find("://");
  const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t hostEnd = std::min(out.find('/', hostStart), out.size());
  // Takes the last '@' before the path, so a password containing '@' goes entirely, while an '@'
  // in the path is kept.
  const std::size_t at = out.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1);
  if (at != std::string::npos && at >= hostStart && at < hostEnd) out.erase(hostStart, at + 1 - hostStart);
  return out;
}

}  // namespace engine
