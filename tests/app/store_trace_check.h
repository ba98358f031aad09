#pragma once
// Compares a settings store left on disk with the trace of writes the game reported (--store-trace, see
// engine/store/tracing_settings_store.h). The trace must start with the store: every session of it ran on
// that file, the first on an empty data directory.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

struct StoreCheck {
  /// One line per fault: a lost or changed write, a key no write explains, a batch kept in part, a
  /// damaged file or trace. Empty when the store holds what the trace promises.
  std::vector<std::string> problems;
  int sessions = 0;
  /// Writes the store reported kept, one by one or in a batch it reported committed.
  int doneWrites = 0;
  /// Batches the store reported committed.
  int keptBatches = 0;
  /// The last session ended through the store's destructor (a normal exit).
  bool lastClosed = false;
  /// The last session ended with a write or an open batch whose outcome it never saw (a kill).
  bool lastInFlight = false;
};

/// Follows a trace as sessions append to it, keeping what it promised, and compares the store with it.
class StoreTraceCheck {
 public:
  explicit StoreTraceCheck(std::string tracePath);
  ~StoreTraceCheck();
  StoreTraceCheck(const StoreTraceCheck&) = delete;
  StoreTraceCheck& operator=(const StoreTraceCheck&) = delete;

  /// Reads the lines added since the last call (the trace's writer must not be running) and reads `dbPath`
  /// directly with SQLite, read-only (never through the game's store, which would move a damaged file
  /// aside).
  StoreCheck Check(const std::string& dbPath);
  /// The trace file was emptied after the last Check: read it from its start again. What it promised
  /// so far is kept.
  void Truncated();

 private:
  class Replay;
  std::string tracePath_;
  std::size_t offset_ = 0;
  int linesRead_ = 0;
  std::unique_ptr<Replay> replay_;
};

}  // namespace apptest
