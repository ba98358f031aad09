/*
 * Keeps JSON records in a deque; BatchBody copies the front ones into one array body and leaves
 * them queued until PopFront removes them. A Push at capacity between those two calls shifts the
 * front, so the same count then covers other records.
 */
#include "api/analytics/upload_queue.h"

#include <algorithm>

namespace API::LogEvent {

std::size_t UploadQueue::Push(std::string jsonLine) {
  records_.push_back(std::move(jsonLine));
  if (records_.size() <= capacity_) return 0;
  records_.pop_front();
  return 1;
}

std::string UploadQueue::BatchBody(std::size_t count) const {
  count = std::min(count, records_.size());
  // Two brackets plus one byte per record for commas: records of 3 and 4 bytes reserve 11, and the
  // body uses 10.
  std::size_t length = 2 + count;
  for (std::size_t i = 0; i < count; ++i) length += records_[i].size();
  std::string body;
  body.reserve(length);
  body += '[';
  for (std::size_t i = 0; i < count; ++i) {
    if (i) body += ',';
    body += records_[i];
  }
  body += ']';
  return body;
}

void UploadQueue::PopFront(std::size_t count) {
  count = std::min(count, records_.size());
  records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace API::LogEvent
