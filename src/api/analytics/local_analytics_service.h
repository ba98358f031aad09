#pragma once
// The analytics service kept on the device: each record is appended as one JSON line to
// analytics.jsonl in the data directory and, when an upload address is set, POSTed in batches.
// The frame only enqueues; the service's writer thread does the file and network work. Destruction
// writes everything still queued, tries the pending uploads once within exitUploadBudget and joins the
// thread.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api/analytics/analytics_record.h"
#include "api/analytics/analytics_service.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"

namespace engine {
class Runtime;
}

namespace API::LogEvent {

class UploadQueue;

struct LocalAnalyticsOptions {
  /// Folder of analytics.jsonl; empty: no file (logged once).
  std::string dataDirectory;
  /// Where batches are POSTed; empty: no upload. Its query string may carry a key: never logged.
  std::string uploadUrl;
  /// Records per POST at most; a full batch goes at once.
  std::size_t batchSize = 20;
  /// A partial batch, or a retry after a failure, waits this long since the last attempt.
  std::chrono::milliseconds uploadInterval{10'000};
  /// Records kept for upload at most; the oldest are dropped (and counted in the log) beyond it.
  std::size_t maxPendingUploads = 1000;
  float requestTimeoutSeconds = 5;
  /// From the start of destruction, the time uploads may still take (a batch in flight and the final
  /// try): exit must not wait for a server that does not answer. What is not sent stays in the file.
  std::chrono::milliseconds exitUploadBudget{250};
};

class LocalAnalyticsService final : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  /// Starts the writer thread. Its log lines reach the platform log on the main thread of the runtime
  /// current now (through its queue), else at the next Flush; the service must not outlive it.
  explicit LocalAnalyticsService(LocalAnalyticsOptions options);
  ~LocalAnalyticsService() override;
  LocalAnalyticsService(const LocalAnalyticsService&) = delete;
  LocalAnalyticsService& operator=(const LocalAnalyticsService&) = delete;

  /// Off: later records are dropped (logged once) until it is switched on again.
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetSessionTimeoutDuration(double seconds) override;
  void LogLoginEvent() override;
  void LogEvent(const std::string& name, const std::vector<Parameter>& params) override;

  /// Blocks until every record handed over so far is in the file and the upload queue.
  void Flush();
  /// Records waiting for upload (an estimate while the writer is busy).
  std::size_t pendingUploads() const;

  const LocalAnalyticsOptions& options() const { return options_; }

 private:
  struct Outbox;
  class FileSink;

  bool Accepting();
  /// A record to fill: a used one whose strings and parameter list keep their room, else a new one.
  AnalyticsRecord TakeRecord(AnalyticsRecord::Kind kind);
  void Enqueue(AnalyticsRecord record);
  void Run();
  void UploadDue(UploadQueue& queue, bool finalTry);
  bool SendBatch(UploadQueue& queue);
  void Report(engine::LogLevel level, std::string message);

  const LocalAnalyticsOptions options_;
  engine::Runtime* const runtime_;
  const std::shared_ptr<Outbox> outbox_;
  bool collectionEnabled_ = true;
  bool reportedCollectionOff_ = false;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::vector<AnalyticsRecord> incoming_;
  // Records the writer is done with, handed back for reuse, so that an event on a warm frame (and
  // the writer's pass over it) allocates nothing.
  std::vector<AnalyticsRecord> spare_;
  std::uint64_t enqueuedCount_ = 0;
  std::uint64_t writtenCount_ = 0;
  std::size_t pendingUploads_ = 0;
  bool stop_ = false;

  // Stops uploads once exitUploadBudget has passed since destruction began.
  engine::HttpCancel exitCancel_;

  // Writer thread only.
  std::chrono::steady_clock::time_point nextAttempt_;
  bool backingOff_ = false;
  std::uint64_t droppedTotal_ = 0;

  std::thread writer_;  // last: starts once everything above exists
};

}  // namespace API::LogEvent
