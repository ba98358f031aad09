/*
 * Owns the tween records of a runtime and steps them once per frame. Records sit in fixed chunks
 * and are recycled through a free list, with a generation number that tells old handles from new
 * ones. Killing only marks a record; Compact frees it at the end of an update, when busy_ is back
 * to zero, so references held across callbacks stay valid. Steady spinners are stepped apart from
 * the rest but merged in by creation order.
 */
#include "engine/tween/tween_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Never reused, so a handle that outlived its manager finds no other.
std::uint32_t g_nextSerial = 1;

float ValidDuration(float seconds) {
  // The negated comparison turns NaN into 0 along with negative values.
  if (!(seconds >= 0.0f)) {
    Log::Error("Tween: invalid duration " + std::to_string(seconds) + " s; using 0");
    return 0.0f;
  }
  return seconds;
}

}  // namespace

TweenManager& TweenManager::Of(Runtime& runtime) {
  if (TweenManager* manager = runtime.tweenManager()) return *manager;
  // The runtime owns the manager, so it dies with the runtime and a later runtime (even one built at
  // the same address) starts with a fresh one.
  runtime.tweens_.reset(new TweenManager(runtime));
  TweenManager* manager = runtime.tweens_.get();
  // Registered only by the call that creates the manager; a second registration would step its
  // tweens twice per frame.
  runtime.AddFrameService([manager] { manager->Update(); });
  return *manager;
}

TweenManager* TweenManager::Current() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) {
    Log::Error("Tween: no runtime is running; nothing was created");
    return nullptr;
  }
  return &Of(*runtime);
}

TweenManager* TweenManager::Existing() {
  const Runtime* runtime = Runtime::Current();
  return runtime ? runtime->tweenManager() : nullptr;
}

TweenManager* TweenManager::BySerial(std::uint32_t serial) {
  // Serials start at 1, so 0 marks a default-made handle that belongs to no manager.
  if (serial == 0) return nullptr;
  // A handle may belong to a runtime that encloses the current one.
  for (const Runtime* r = Runtime::Current(); r; r = r->enclosing()) {
    TweenManager* m = r->tweenManager();
    if (m && m->serial_ == serial) return m;
  }
  return nullptr;
}

TweenManager::TweenManager(Runtime& runtime) : runtime_(&runtime), serial_(g_nextSerial++) {}

TweenManager::~TweenManager() = default;

detail::TweenRecord* TweenManager::Lookup(std::uint32_t slot, std::uint32_t generation) const {
  // Must come first, since a slot past used_ may lie in a chunk that does not exist. The `killed`
  // test below makes handles go dead at once, though the record waits for Compact, and the
  // generation test turns away handles to an earlier use of the slot.
  if (slot >= used_) return nullptr;
  detail::TweenRecord& r = At(slot);
  if (!r.inUse || r.killed || r.generation != generation) return nullptr;
  // Whoever asks for it through a handle may read or change its timeline: the record holds it again.
  LeaveSpinners(slot);
  return &r;
}

// Returns a reference that stays valid as more tweens are made: chunks_ may move its pointers, but
// the chunks themselves stay put.
detail::TweenRecord& TweenManager::Allocate(detail::TweenKind kind, float duration) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    // Slots are numbered across chunks: with 256 per chunk, slot 256 is the first to need a second
    // one and becomes its record 0.
    if (used_ == chunks_.size() * kChunk) {
      chunks_.push_back(std::make_unique<Chunk>());
      // Room for every slot in both lists now, so recycling records never grows them: otherwise
      // the first update to end more tweens at once than any before (yo-yo turns, stage starts)
      // would allocate.
      const std::size_t slots = chunks_.size() * kChunk;
      freeSlots_.reserve(slots);
      running_.reserve(slots);
      spinners_.reserve(slots);
      joining_.reserve(slots);
      spinnerOf_.resize(slots, 0);
    }
    slot = used_++;
  }
  detail::TweenRecord& r = At(slot);
  r.slot = slot;
  r.inUse = true;
  r.kind = kind;
  r.duration = ValidDuration(duration);
  r.queued = true;
  r.sequence = nextSequence_++;
  // Appending with a rising sequence number keeps running_ in creation order, which Update relies
  // on to merge in the spinners. A tween later put into a sequence is listed too, until Compact
  // drops it.
  running_.push_back(slot);
  return r;
}

void TweenManager::Free(detail::TweenRecord& r) {
  // A second call for the same record must do nothing, or its slot would enter the free list twice
  // and be handed to two tweens.
  if (!r.inUse) return;
  for (const detail::SequenceChild& c : r.children) Free(At(c.slot));
  const std::uint32_t slot = r.slot;
  // The slot and the raised generation are copied out before the reset wipes them. The new
  // generation is what makes old handles fail in Lookup; when it wraps to 0 it becomes 1.
  const std::uint32_t generation = r.generation + 1;
  r = detail::TweenRecord{};
  r.slot = slot;
  r.generation = generation == 0 ? 1 : generation;
  spinnerOf_[slot] = 0;
  freeSlots_.push_back(slot);
}

// Filters running_ in place and keeps its order. No slot is handed out while it runs, so an entry
// freed along with its sequence cannot yet belong to a new tween.
void TweenManager::Compact() {
  std::size_t kept = 0;
  for (const std::uint32_t slot : running_) {
    detail::TweenRecord& r = At(slot);
    if (!r.inUse || !r.queued) continue;  // freed along with its sequence
    // Tested before `killed`: a muted child must not be freed on its own, because its sequence
    // still refers to its slot and frees it later.
    if (r.parent != detail::kNoSlot) {
      r.queued = false;  // a sequence drives it now
      continue;
    }
    if (r.killed) {
      r.queued = false;
      Free(r);
      continue;
    }
    running_[kept++] = slot;
  }
  running_.resize(kept);
}

void TweenManager::Update() {
  const float gameStep = runtime_->clocks().deltaTime;
  const float realStep = runtime_->clocks().unscaledDeltaTime;
  // An update or kill started from a callback finds busy_ above zero and leaves running_
  // uncompacted, so the indices of this loop hold.
  ++busy_;
  // Tweens created by callbacks during this pass wait for the next update.
  const std::size_t count = running_.size();
  std::size_t spinner = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = running_[i];
    const std::uint32_t spun = spinnerOf_[slot];
    if (spun != 0 && spun != detail::kNoSlot) continue;  // stepped in the spin pass
    detail::TweenRecord& r = At(slot);
    if (!r.inUse || r.killed || r.paused || r.parent != detail::kNoSlot) continue;
    // Spinners made before this tween go first. With spinners numbered 3 and 8 and this tween
    // numbered 5, the order is 3, 5, then 8 in the closing call after the loop.
    StepSpinners(r.sequence, &spinner, gameStep, realStep);
    const float dt = r.realTime ? realStep : gameStep;
    // A false result means nothing was changed, so Step can take the same `dt` from the start.
    if (StepWithinPass(r, dt)) {
      // Only candidates are gathered here: linear tweens not yet tried as spinners. They join
      // after the loop, so the spinner list does not grow while it is being stepped.
      if (!r.killed && spun == 0 && r.ease == Ease::Linear && !r.curve) joining_.push_back(slot);
    } else {
      Step(r, dt);
    }
  }
  StepSpinners(std::numeric_limits<std::uint64_t>::max(), &spinner, gameStep, realStep);
  --busy_;
  if (busy_ == 0) {
    Compact();
    CompactSpinners();
    JoinSpinners();
  } else {
    // Nothing is lost for good: a later update can gather the same tweens again.
    joining_.clear();
  }
}

Tween TweenManager::CreateTweener(std::unique_ptr<detail::TweenDriver> driver, float duration,
                                  const Object* target) {
  detail::TweenRecord& r = Allocate(detail::TweenKind::Tweener, duration);
  r.driver = std::move(driver);
  // Kept as an id, not a pointer, so a destroyed target shows up as a failed lookup in
  // TargetAlive.
  r.target = target ? target->GetInstanceID() : 0;
  return HandleOf(r);
}

Tween TweenManager::NewTweener(std::unique_ptr<detail::TweenDriver> driver, float duration,
                               const Object* target) {
  TweenManager* m = Current();
  return m ? m->CreateTweener(std::move(driver), duration, target) : Tween();
}

Tween TweenManager::CreateInterval(float duration) {
  return HandleOf(Allocate(detail::TweenKind::Interval, duration));
}

Sequence TweenManager::CreateSequence() {
  detail::TweenRecord& r = Allocate(detail::TweenKind::Sequence, 0);
  r.ease = Ease::Linear;  // a timeline runs evenly unless told otherwise
  return Sequence(serial_, r.slot, r.generation);
}

bool TweenManager::TargetAlive(const detail::TweenRecord& r) const {
  return r.target == 0 || Object::Find(r.target) != nullptr;
}

// Fires no callbacks. Children are marked along with their sequence, so their handles go dead at
// the same moment.
void TweenManager::MarkKilled(detail::TweenRecord& r) {
  LeaveSpinners(r.slot);
  r.killed = true;
  for (const detail::SequenceChild& c : r.children) MarkKilled(At(c.slot));
}

void TweenManager::KillRecord(detail::TweenRecord& r, bool complete) {
  if (r.killed) return;
  // KillWhere gets here without going through Lookup, so the position of a spinner must be put
  // back before CompleteRecord reads it.
  LeaveSpinners(r.slot);
  if (complete && r.parent == detail::kNoSlot) CompleteRecord(r);
  // Needed even after CompleteRecord, whose completion callback may have restarted the tween; the
  // kill still ends it.
  MarkKilled(r);
}

bool TweenManager::Matches(const detail::TweenRecord& r, std::string_view id) const {
  return !r.stringId.empty() && r.stringId == id;
}

int TweenManager::KillWhere(bool complete, const std::function<bool(const detail::TweenRecord&)>& match) {
  int killed = 0;
  // Holds off compaction in case a completion callback runs an update, which would shift the
  // entries this loop indexes.
  ++busy_;
  // Only the tweens alive now: completion callbacks may add new ones, which are left alone.
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::TweenRecord& r = At(running_[i]);
    if (!r.inUse || r.killed || r.parent != detail::kNoSlot || !match(r)) continue;
    KillRecord(r, complete);
    ++killed;
  }
  --busy_;
  return killed;
}

int TweenManager::KillById(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  return KillWhere(complete, [this, id](const detail::TweenRecord& r) { return Matches(r, id); });
}

int TweenManager::KillById(std::int64_t id, bool complete) {
  // The flag keeps 0 usable as an id: KillById(0) skips tweens that were never given a number.
  return KillWhere(complete, [id](const detail::TweenRecord& r) { return r.hasIntId && r.intId == id; });
}

int TweenManager::KillByTarget(const Object* target, bool complete) {
  if (!target) return 0;
  const InstanceId id = target->GetInstanceID();
  int killed = KillWhere(complete, [id](const detail::TweenRecord& r) { return r.target == id; });
  // Children of live sequences go quiet; their sequence keeps its timing.
  for (std::uint32_t slot = 0; slot < used_; ++slot) {
    detail::TweenRecord& r = At(slot);
    if (r.inUse && !r.killed && r.parent != detail::kNoSlot && r.target == id) {
      MarkKilled(r);
      ++killed;
    }
  }
  return killed;
}

// Children end with their sequences but are not in the count.
int TweenManager::KillAll(bool complete) {
  return KillWhere(complete, [](const detail::TweenRecord&) { return true; });
}

bool TweenManager::IsTweening(std::string_view id) const {
  for (const std::uint32_t slot : running_) {
    const detail::TweenRecord& r = At(slot);
    // The list may still hold killed tweens and new children until the next Compact, hence the
    // filters.
    if (r.inUse && !r.killed && r.parent == detail::kNoSlot && Matches(r, id)) return true;
  }
  return false;
}

bool TweenManager::IsTweening(std::int64_t id) const {
  for (const std::uint32_t slot : running_) {
    const detail::TweenRecord& r = At(slot);
    if (r.inUse && !r.killed && r.parent == detail::kNoSlot && r.hasIntId && r.intId == id) return true;
  }
  return false;
}

bool TweenManager::IsTweeningTarget(const Object* target) const {
  if (!target) return false;
  const InstanceId id = target->GetInstanceID();
  for (const std::uint32_t slot : running_) {
    const detail::TweenRecord& r = At(slot);
    // A tween whose target is gone stays listed until its next step notices, so the target is
    // checked here as well.
    if (r.inUse && !r.killed && r.parent == detail::kNoSlot && r.target == id && TargetAlive(r)) return true;
  }
  return false;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (const std::uint32_t slot : running_) {
    const detail::TweenRecord& r = At(slot);
    if (r.inUse && !r.killed && r.parent == detail::kNoSlot) ++n;
  }
  return n;
}

namespace Tweens {

Sequence NewSequence() {
  TweenManager* m = TweenManager::Current();
  return m ? m->CreateSequence() : Sequence();
}

// Built on an interval, which has no driver and moves no value, so only its completion matters.
// Zero or invalid seconds do not call `fn` from here; it runs in an update.
Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  TweenManager* m = TweenManager::Current();
  if (!m) return Tween();
  Tween t = m->CreateInterval(seconds);
  t.SetUpdate(realTime).SetEase(Ease::Linear).OnComplete(std::move(fn));
  return t;
}

// Goes through Existing, as the other kills and queries below do, so asking before any tween was
// made neither creates a manager nor logs an error.
int KillById(std::string_view id, bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->KillById(id, complete) : 0;
}

int KillById(std::int64_t id, bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->KillById(id, complete) : 0;
}

int KillByTarget(const Object* target, bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->KillByTarget(target, complete) : 0;
}

int KillAll(bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->KillAll(complete) : 0;
}

bool IsTweening(std::string_view id) {
  const TweenManager* m = TweenManager::Existing();
  return m && m->IsTweening(id);
}

bool IsTweening(std::int64_t id) {
  const TweenManager* m = TweenManager::Existing();
  return m && m->IsTweening(id);
}

bool IsTweeningTarget(const Object* target) {
  const TweenManager* m = TweenManager::Existing();
  return m && m->IsTweeningTarget(target);
}

}  // namespace Tweens

}  // namespace engine
