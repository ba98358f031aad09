/*
 * Writes analytics calls as JSON lines to a file and, given an upload address, posts them in
 * batches. The calling thread fills a recycled record and hands it to Enqueue; Run, on the writer
 * thread, swaps the waiting records out, writes them, returns them to spare_ and then calls
 * UploadDue. mutex_ guards the two record lists, the counters and stop_, while the file, the
 * upload queue and the back-off state belong to the writer thread. Messages from that thread pass
 * through the Outbox to the main thread.
 */
#include "api/analytics/local_analytics_service.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "api/analytics/upload_queue.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace API::LogEvent {

namespace {

constexpr const char* kPrefix = "[FirebaseLogger] ";
// Records kept for reuse, and made ahead with room for an event of this many parameters; a burst
// beyond it allocates, and the records past the bound are freed once written.
constexpr std::size_t kSpareRecords = 64;
// Eight covers ad_impression, the longest event FirebaseLogger builds itself.
constexpr std::size_t kParamsAhead = 8;

// A batch size of 0 would make SendBatch post and remove nothing, so after a successful reply the
// loop in UploadDue would never empty the queue.
LocalAnalyticsOptions Checked(LocalAnalyticsOptions options) {
  if (options.batchSize == 0) options.batchSize = 1;
  if (options.maxPendingUploads == 0) options.maxPendingUploads = 1;
  return options;
}

}  // namespace

// Log lines written off the main thread wait here: the platform log belongs to the main thread.
struct LocalAnalyticsService::Outbox {
  std::mutex mutex;
  std::vector<std::pair<engine::LogLevel, std::string>> lines;

  void Add(engine::LogLevel level, std::string message) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.emplace_back(level, std::move(message));
  }
  // Takes all waiting lines under the lock but logs them outside it, so a thread calling Add never
  // waits for the platform log. When several deliveries are posted, the first takes everything and
  // the rest find an empty list.
  void Deliver() {
    std::vector<std::pair<engine::LogLevel, std::string>> batch;
    {
      std::lock_guard<std::mutex> lock(mutex);
      batch.swap(lines);
    }
    for (auto& [level, message] : batch) engine::Log::Write(level, message);
  }
};

// analytics.jsonl, appended to; a failure to open or write is reported once.
class LocalAnalyticsService::FileSink {
 public:
  // Runs on the writer thread, since Run creates the sink, so failures go through Report and not
  // straight to the log.
  FileSink(LocalAnalyticsService& owner, const std::string& directory, bool uploading) : owner_(owner) {
    const char* fallback = uploading ? "events go to the upload queue only" : "events are not kept";
    if (directory.empty()) {
      owner_.Report(engine::LogLevel::Error, std::string(kPrefix) + "No data directory set: " + kFileName +
                                                 " is not written; " + fallback);
      return;
    }
    path_ = directory + "/" + kFileName;
    // Append mode keeps the lines of earlier runs. The folder is not created here, so a missing
    // one ends in the error below.
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
      owner_.Report(engine::LogLevel::Error, std::string(kPrefix) + "Cannot open " + path_ +
                                                 " for writing (" + std::strerror(errno) + "); " + fallback);
    }
  }
  ~FileSink() {
    if (file_) std::fclose(file_);
  }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void Write(std::string_view line) {
    // Without a file lines are skipped silently; the constructor has already reported why.
    if (!file_) return;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF)
      Fail();
  }
  // stdio buffers what Write hands it, so a full disk may show up only here.
  void Flush() {
    if (file_ && std::fflush(file_) != 0) Fail();
  }

 private:
  // Only the first failure is reported, but the file stays open and later writes are still tried.
  void Fail() {
    if (!failed_) {
      owner_.Report(engine::LogLevel::Error,
                    std::string(kPrefix) + "Cannot write " + path_ + " (" + std::strerror(errno) + ")");
    }
    failed_ = true;
  }

  LocalAnalyticsService& owner_;
  std::string path_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

LocalAnalyticsService::LocalAnalyticsService(LocalAnalyticsOptions options)
    : options_(Checked(std::move(options))),
      runtime_(engine::Runtime::Current()),
      outbox_(std::make_shared<Outbox>()),
      writer_([this] { Run(); }) {
  // The writer thread is already running when this body starts and may be looking at incoming_, so
  // even the reserving needs the lock.
  std::lock_guard<std::mutex> lock(mutex_);
  incoming_.reserve(kSpareRecords);
  spare_.reserve(kSpareRecords);
  for (std::size_t i = 0; i < kSpareRecords; ++i) spare_.emplace_back().params.reserve(kParamsAhead);
}

LocalAnalyticsService::~LocalAnalyticsService() {
  // Set before the stop request so that a request already in flight is bound by the exit budget
  // too; otherwise join could wait for its whole timeout.
  exitCancel_.SetDeadline(std::chrono::steady_clock::now() + options_.exitUploadBudget);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Changed under the mutex so that the writer cannot test its wait condition just before the
    // change and then sleep through the notification.
    stop_ = true;
  }
  wake_.notify_one();
  writer_.join();
  // After the join the writer adds no more lines, so this delivers its last ones without relying
  // on a posted task.
  outbox_->Deliver();
}

void LocalAnalyticsService::Report(engine::LogLevel level, std::string message) {
  outbox_->Add(level, std::move(message));
  // The task holds the outbox by shared pointer, so it may run after the service is gone. With no
  // runtime the line waits for Flush or the destructor.
  if (runtime_) runtime_->mainThread().Post([box = outbox_] { box->Deliver(); });
}

// Warns once per switch-off, because SetAnalyticsCollectionEnabled resets the flag.
bool LocalAnalyticsService::Accepting() {
  if (collectionEnabled_) return true;
  if (!reportedCollectionOff_) {
    reportedCollectionOff_ = true;
    engine::Log::Warning(std::string(kPrefix) + "Analytics collection is off: events are not recorded");
  }
  return false;
}

// The clocks are left as they were because Enqueue overwrites them. A caller asking for an Event
// must assign params, or the list of the record's previous use would be sent.
AnalyticsRecord LocalAnalyticsService::TakeRecord(AnalyticsRecord::Kind kind) {
  AnalyticsRecord r;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!spare_.empty()) {
      r = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  r.kind = kind;
  r.name.clear();
  // An event assigns its list over this one, so the parameters' strings keep their room too.
  if (kind != AnalyticsRecord::Kind::Event) r.params.clear();
  r.text.clear();
  r.number = 0;
  return r;
}

// Skips the Accepting check, so switching off is itself recorded, with number 0, as the last
// record before the gap.
void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  collectionEnabled_ = enabled;
  reportedCollectionOff_ = false;
  AnalyticsRecord r = TakeRecord(AnalyticsRecord::Kind::CollectionEnabled);
  r.number = enabled ? 1 : 0;
  Enqueue(std::move(r));
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  if (!Accepting()) return;
  AnalyticsRecord r = TakeRecord(AnalyticsRecord::Kind::UserProperty);
  r.name = name;
  r.text = value;
  Enqueue(std::move(r));
}

void LocalAnalyticsService::SetSessionTimeoutDuration(double seconds) {
  if (!Accepting()) return;
  AnalyticsRecord r = TakeRecord(AnalyticsRecord::Kind::SessionTimeout);
  r.number = seconds;
  Enqueue(std::move(r));
}

void LocalAnalyticsService::LogLoginEvent() { LogEvent("login", {}); }

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& params) {
  if (!Accepting()) return;
  AnalyticsRecord r = TakeRecord(AnalyticsRecord::Kind::Event);
  r.name = name;
  r.params.assign(params.begin(), params.end());
  Enqueue(std::move(r));
}

void LocalAnalyticsService::Enqueue(AnalyticsRecord record) {
  // The clocks are read on the calling thread, so they tell when the call was made and not when
  // the writer got to it.
  record.gameTime = engine::Time::time();
  record.realTime = engine::Time::unscaledTime();
  record.wallTime = std::chrono::system_clock::now();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(record));
    // Counted under the same lock as the push, so the target Flush reads covers exactly the
    // records handed over.
    ++enqueuedCount_;
  }
  wake_.notify_one();
}

void LocalAnalyticsService::Flush() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The target is fixed on entry: with 7 enqueued and 4 written it waits for the count to reach
    // 7, and records added meanwhile do not prolong it. Uploading is not waited for.
    const std::uint64_t target = enqueuedCount_;
    written_.wait(lock, [&] { return writtenCount_ >= target; });
  }
  outbox_->Deliver();
}

std::size_t LocalAnalyticsService::pendingUploads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A copy kept by the writer, because the queue itself is a local of Run.
  return pendingUploads_;
}

void LocalAnalyticsService::Run() {
  const bool uploading = !options_.uploadUrl.empty();
  FileSink file(*this, options_.dataDirectory, uploading);
  UploadQueue queue(options_.maxPendingUploads);
  // Counts as an attempt made at start, so the first partial batch waits a whole interval.
  nextAttempt_ = std::chrono::steady_clock::now() + options_.uploadInterval;

  std::vector<AnalyticsRecord> batch;
  batch.reserve(kSpareRecords);
  std::string line;
  line.reserve(1024);
  for (;;) {
    bool stopping = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto woken = [this] { return stop_ || !incoming_.empty(); };
      const bool fullBatchWaits = queue.size() >= options_.batchSize && !backingOff_;
      // With nothing to upload, only a record or the stop request ends the wait. A partial batch,
      // or any batch after a failure, also wakes at nextAttempt_; a full batch that may go does
      // not wait at all.
      if (!uploading || queue.empty()) {
        wake_.wait(lock, woken);
      } else if (!fullBatchWaits) {
        wake_.wait_until(lock, nextAttempt_, woken);
      }
      batch.swap(incoming_);
      // Read under the same lock as the swap, so every record queued before the stop request is in
      // this batch and leaving the loop after it loses none.
      stopping = stop_;
    }

    std::size_t dropped = 0;
    for (const AnalyticsRecord& record : batch) {
      line.clear();
      record.AppendJsonLine(line);
      file.Write(line);
      if (uploading) dropped += queue.Push(line);
    }
    // Comes before writtenCount_ is raised, so Flush cannot return while lines still sit in the
    // stdio buffer.
    file.Flush();
    if (dropped > 0) {
      droppedTotal_ += dropped;
      Report(engine::LogLevel::Warning, std::string(kPrefix) + "Upload queue full (" +
                                            std::to_string(queue.capacity()) + "): dropped the " +
                                            std::to_string(dropped) + " oldest events (" +
                                            std::to_string(droppedTotal_) + " in this run)");
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      writtenCount_ += batch.size();
      pendingUploads_ = queue.size();
      // Refills spare_ up to its bound: after a burst of 100 with spare_ empty, 64 records are
      // kept and the clear below frees the other 36, outside the lock.
      for (AnalyticsRecord& record : batch) {
        if (spare_.size() >= kSpareRecords) break;
        spare_.push_back(std::move(record));
      }
    }
    written_.notify_all();
    batch.clear();

    // Uploading comes after written_ is notified, so a Flush waiting for this batch is not held up
    // by the server.
    if (uploading) UploadDue(queue, stopping);
    if (stopping) break;
  }
}

// With 45 records queued and a batch size of 20, two full batches go at once and the last 5 wait
// until nextAttempt_. On the final try the 5 go as well, as long as no batch fails and the exit
// budget lasts.
void LocalAnalyticsService::UploadDue(UploadQueue& queue, bool finalTry) {
  using Clock = std::chrono::steady_clock;
  while (!queue.empty() && !exitCancel_.stopped()) {
    const bool due =
        finalTry || (queue.size() >= options_.batchSize && !backingOff_) || Clock::now() >= nextAttempt_;
    if (!due) break;
    const bool sent = SendBatch(queue);
    // Measured from the end of the request, so a slow reply does not shorten the pause before the
    // next one.
    nextAttempt_ = Clock::now() + options_.uploadInterval;
    // After a failure a full batch no longer counts as due by itself and must wait for
    // nextAttempt_; one success lifts this.
    backingOff_ = !sent;
    if (!sent) break;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pendingUploads_ = queue.size();
  }
  if (finalTry && !queue.empty()) {
    Report(engine::LogLevel::Warning, std::string(kPrefix) + std::to_string(queue.size()) +
                                          " analytics events were not uploaded before exit");
  }
}

bool LocalAnalyticsService::SendBatch(UploadQueue& queue) {
  const std::size_t count = std::min(options_.batchSize, queue.size());
  engine::HttpRequest request;
  request.method = "POST";
  request.url = options_.uploadUrl;
  request.body = queue.BatchBody(count);
  request.headers["Content-Type"] = "application/json";
  request.timeoutSeconds = options_.requestTimeoutSeconds;
  // Blocks the writer thread only; new records gather in incoming_ meanwhile. The cancel object
  // lets the destructor's deadline end the request.
  const engine::HttpResponse response = engine::HttpClient::SendBlocking(request, &exitCancel_);
  if (response.ok) {
    // Records leave the queue only after a successful reply, so a failed batch stays at the front
    // and the next try starts with it. No other thread touches the queue, so the first count
    // records are still the ones sent.
    queue.PopFront(count);
    return true;
  }
  if (exitCancel_.stopped()) return false;  // exit's budget is spent: the exit line counts what is left
  // A status of 0 is taken to mean that no HTTP reply came, and the client's error text is used
  // instead.
  const std::string why = response.status != 0 ? "HTTP " + std::to_string(response.status) : response.error;
  Report(engine::LogLevel::Warning, std::string(kPrefix) + "Upload of " + std::to_string(count) +
                                        " analytics events to " +
                                        engine::HttpClient::RedactedUrl(options_.uploadUrl) + " failed (" +
                                        why + "); kept for a later try");
  return false;
}

}  // namespace API::LogEvent
