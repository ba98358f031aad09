#pragma once
// Records waiting for upload, oldest first, as JSON lines. Bounded: beyond `capacity` the oldest are
// dropped and counted. Not thread-safe: owned by the writer thread.
#include <cstddef>
#include <deque>
#include <string>

namespace API::LogEvent {

class UploadQueue {
 public:
  explicit UploadQueue(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

  /// Returns how many of the oldest records were dropped to make room (0 or 1).
  std::size_t Push(std::string jsonLine);
  /// The first `count` records (fewer when fewer wait) as a JSON array.
  std::string BatchBody(std::size_t count) const;
  /// Removes the first `count` records (after their batch was accepted).
  void PopFront(std::size_t count);

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  std::size_t capacity() const { return capacity_; }

 private:
  std::size_t capacity_;
  std::deque<std::string> records_;
};

}  // namespace API::LogEvent
