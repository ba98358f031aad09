#pragma once
// Owns the running routines and resumes them once per frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Takes the routine, runs it up to its first wait, and returns its handle.
  RoutineHandle Start(Routine routine, InstanceId owner);
  void Stop(std::uint64_t id);
  void StopAllOwnedBy(InstanceId owner);
  bool IsRunning(std::uint64_t id) const;
  /// Resumes every routine whose wait is over. `frame` keeps a routine started this frame from
  /// running twice.
  void Update(double gameTime, double realTime, std::uint64_t frame);
  std::size_t runningCount() const;

 private:
  struct Entry {
    std::uint64_t id = 0;
    InstanceId owner = 0;
    Routine::Handle handle;
    std::uint64_t startedFrame = 0;
    bool executing = false;
    bool stopped = false;
  };
  friend struct detail::WaitAwaiter;
  friend class Routine;

  Entry* FindEntry(std::uint64_t id) const;
  RoutineHandle Adopt(Routine::Handle h, InstanceId owner);
  void Resume(Entry& e);
  void Finish(Entry& e);
  bool Ready(const Entry& e, double gameTime, double realTime) const;
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  // Entries of finished routines, reused so that starting a routine allocates nothing once warm.
  std::vector<std::unique_ptr<Entry>> freeEntries_;
  std::uint64_t nextId_ = 1;
  std::uint64_t frame_ = 0;
  double gameTime_ = 0, realTime_ = 0;
  int depth_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
