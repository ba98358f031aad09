/*
 * Drives coroutines as routines, each with a heap entry that holds its frame handle, owner and
 * state. An awaiter only records in the promise what to wait for. Update walks the entries, and
 * Resume runs each ready routine to its next suspension, then finishes it or adopts the child it
 * asked for. A finished entry keeps its place in the list until Compact moves it to the free list,
 * so indices hold during a walk.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/small_pool.h"
#include "engine/core/time.h"

namespace engine {

// Rethrows the current exception to learn its type. Neither handler passes it on, so a failing
// routine does not unwind into Resume.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
}

void* Routine::promise_type::operator new(std::size_t size) { return small_pool::Allocate(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  small_pool::Free(frame, size);
}

// Only records the child. Resume adopts it after the parent has suspended, so the child's first
// run does not happen inside the parent's own resume.
void Routine::await_suspend(Handle parent) {
  parent.promise().wait = WaitKind::Child;
  parent.promise().childToStart = Release();
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = kind;
  switch (kind) {
    case WaitKind::GameTime:
      // The deadline is fixed when the wait begins: at game time 2.0, an amount of 0.5 gives 2.5.
      p.until = Time::time() + amount;
      break;
    case WaitKind::RealTime:
      p.until = Time::unscaledTime() + amount;
      break;
    case WaitKind::Until:
      p.condition = std::move(condition);
      break;
    case WaitKind::Routine:
      p.waitFor = routineId;
      break;
    default:
      break;
  }
}

bool RoutineHandle::IsRunning() const {
  Runtime* rt = Runtime::Current();
  return rt && rt->routines().IsRunning(id);
}

RoutineScheduler::~RoutineScheduler() {
  // Frames are destroyed directly, without Finish, so no owner is looked up here.
  for (auto& e : entries_) {
    if (e->handle) e->handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Routine routine, InstanceId owner) {
  if (!routine.valid()) return {};
  return Adopt(routine.Release(), owner);
}

RoutineHandle RoutineScheduler::Adopt(Routine::Handle h, InstanceId owner) {
  std::unique_ptr<Entry> entry;
  if (freeEntries_.empty()) {
    entry = std::make_unique<Entry>();
  } else {
    entry = std::move(freeEntries_.back());
    freeEntries_.pop_back();
    *entry = Entry{};
  }
  // Ids only grow, so an old handle cannot match a new routine that reuses its entry.
  entry->id = nextId_++;
  entry->owner = owner;
  entry->handle = h;
  // The frame being run, also when a routine starts before this frame's Update (from a first-frame hook).
  entry->startedFrame = Time::frameCount();
  h.promise().selfId = entry->id;
  h.promise().owner = owner;
  // Counts the owner's live routines; Finish takes this back. The scene asks for a stop only when
  // the count is above zero.
  if (auto* c = dynamic_cast<Component*>(Object::Find(owner))) ++c->routineCount_;
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  // Every entry may be done at one compaction: the free list has their room whenever the list grows.
  if (freeEntries_.capacity() < entries_.capacity()) freeEntries_.reserve(entries_.capacity());
  const RoutineHandle handle{e.id};
  Resume(e);
  return handle;
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t id) const {
  for (const auto& e : entries_) {
    if (e->id == id) return e.get();
  }
  return nullptr;
}

void RoutineScheduler::Resume(Entry& e) {
  auto& p = e.handle.promise();
  p.wait = WaitKind::None;
  p.condition = nullptr;
  // Tells Stop that this frame is on the call stack and must not be destroyed yet.
  e.executing = true;
  // A routine may start another, which nests a Resume in this one. Update compacts only when the
  // depth is back to zero.
  ++depth_;
  e.handle.resume();
  --depth_;
  e.executing = false;
  if (e.stopped || e.handle.done()) {
    Finish(e);
    return;
  }
  if (p.wait == WaitKind::Child) {
    auto child = std::exchange(p.childToStart, {});
    // The child gets the parent's owner, so StopAllOwnedBy reaches both.
    const RoutineHandle childHandle = Adopt(Routine::Handle::from_address(child.address()), e.owner);
    // Adopt may have grown entries_, but entries are heap-allocated: `p` is still valid.
    p.waitFor = childHandle.id;
  }
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
  if (e.owner) {
    // The owner is looked up by id because it may already be gone.
    if (auto* c = dynamic_cast<Component*>(Object::Find(e.owner))) --c->routineCount_;
  }
  e.stopped = true;
  e.owner = 0;
  needsCompact_ = true;
}

void RoutineScheduler::Stop(std::uint64_t id) {
  Entry* e = FindEntry(id);
  if (!e || !e->handle) return;
  if (e->executing) {
    e->stopped = true;  // finished when its resume returns
  } else {
    Finish(*e);
  }
}

// Owner 0 means no owner, so it matches nothing.
void RoutineScheduler::StopAllOwnedBy(InstanceId owner) {
  if (!owner) return;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.owner == owner && e.handle) Stop(e.id);
  }
}

// A routine stopped during its own run counts as ended at once, though its frame lives until the
// resume returns.
bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  const Entry* e = FindEntry(id);
  return e && e->handle && !e->stopped;
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const auto& e) { return e->handle && !e->stopped; }));
}

bool RoutineScheduler::Ready(const Entry& e, double gameTime, double realTime) const {
  const auto& p = e.handle.promise();
  constexpr double kSlack = 1e-9;  // sums of frame steps land a hair short of exact targets
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::Frame:
      return true;
    case WaitKind::GameTime:
      return gameTime + kSlack >= p.until;
    case WaitKind::RealTime:
      return realTime + kSlack >= p.until;
    case WaitKind::Until:
      // The condition is called at each check; an empty one counts as met.
      return !p.condition || p.condition();
    case WaitKind::Routine:
    case WaitKind::Child:
      // An id that is no longer in the list also counts as ended.
      return !IsRunning(p.waitFor);
  }
  return true;
}

void RoutineScheduler::Update(double gameTime, double realTime, std::uint64_t frame) {
  frame_ = frame;
  gameTime_ = gameTime;
  realTime_ = realTime;
  // The size is read again at each step, so routines started during the walk are reached too.
  // Their startedFrame skips them: one started in frame 7 is first resumed by the Update of frame
  // 8. A child sits after its parent, so when it ends in this walk the parent goes on in the next
  // frame.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (!e.handle || e.stopped || e.executing || e.startedFrame == frame) continue;
    if (e.owner && !Object::Find(e.owner)) {
      Finish(e);
      continue;
    }
    if (Ready(e, gameTime, realTime)) Resume(e);
  }
  if (depth_ == 0) Compact();
}

// Keeps the order of the remaining entries, on which the resume order depends: A, finished, B
// becomes A, B.
void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  auto keep = entries_.begin();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!(*it)->handle && !(*it)->executing) {
      freeEntries_.push_back(std::move(*it));
    } else {
      if (keep != it) *keep = std::move(*it);
      ++keep;
    }
  }
  entries_.erase(keep, entries_.end());
  needsCompact_ = false;
}

}  // namespace engine
