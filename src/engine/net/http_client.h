#pragma once
// HTTP requests off the main thread (libcurl). Each request runs on a worker thread; its reply is
// delivered on the main thread, at the start of a later frame, through the runtime's queue.
// Addresses may be http://, https:// or file://; redirects stay on http(s). A client that is
// destroyed cancels its requests (each stops within milliseconds), waits for them and drops their replies.
// Destroy a client before the runtime its requests were sent on.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  std::string body;
  std::map<std::string, std::string> headers;
  /// Whole-request limit in seconds.
  float timeoutSeconds = 5;
  /// A longer reply fails ("reply larger than ..."); 0 or more than the client's own 16 MiB means 16 MiB.
  std::size_t maxBodyBytes = 0;
};

struct HttpResponse {
  /// True for a completed transfer with status 2xx (any completed file:// read).
  bool ok = false;
  /// HTTP status; 0 when no answer came (unreachable, time-out, bad address).
  long status = 0;
  std::string body;
  /// Why it failed, for logs. Never holds the query string of the address.
  std::string error;
};

/// Stops blocking transfers from another thread: at once (Cancel) or when a deadline passes. A transfer
/// that is stopped ends within a few milliseconds with the error "cancelled". Shared by any number of
/// transfers at once; once cancelled or expired it stays so.
class HttpCancel {
 public:
  using Clock = std::chrono::steady_clock;
  HttpCancel();
  ~HttpCancel();
  HttpCancel(const HttpCancel&) = delete;
  HttpCancel& operator=(const HttpCancel&) = delete;

  void Cancel();
  /// Transfers stop at `deadline`; an earlier deadline already set stays.
  void SetDeadline(Clock::time_point deadline);
  /// Cancelled, or past its deadline.
  bool stopped() const;

 private:
  friend struct HttpCancelAccess;
  struct State;
  std::unique_ptr<State> state_;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Sends on a worker thread; `done` runs on the main thread of the current runtime. Without a
  /// running runtime the request is refused and `done` runs at once with an error.
  void Send(HttpRequest request, std::function<void(const HttpResponse&)> done);
  /// The same, with `onWorker` run on the worker thread before the reply is posted, so that a large body
  /// can be read off the frame. It must not touch main-thread state (it is also released on the worker); it
  /// may change the response.
  void Send(HttpRequest request, std::function<void(HttpResponse&)> onWorker,
            std::function<void(const HttpResponse&)> done);
  /// Sends and waits on the calling thread (for worker threads that already run off the frame);
  /// `cancel`, when given, can stop it early.
  static HttpResponse SendBlocking(const HttpRequest& request, HttpCancel* cancel = nullptr);
  /// Requests sent and not yet delivered.
  int pendingCount() const;

  /// The address without query string or user info, safe to write to a log.
  static std::string RedactedUrl(const std::string& url);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
