/*
 * Carries out the calls made on a tween handle. Each one goes through Resolve, which finds the
 * manager by serial and the record by slot and generation. Setters then write straight into the
 * record, while kill, complete and restart pass it on to the manager, which moves the timeline.
 */
#include "engine/tween/tween.h"

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

using detail::TweenRecord;

// Not a pure read: Lookup also takes the tween out of the spin pass, so the record holds the
// current position before a caller reads or changes it. `*manager` is written even when the result
// is null.
TweenRecord* Tween::Resolve(TweenManager** manager) const {
  TweenManager* m = TweenManager::BySerial(manager_);
  if (manager) *manager = m;
  return m ? m->Lookup(slot_, generation_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRecord* r = Resolve()) {
    r->ease = ease;
    // The last SetEase call wins. On a sequence, a curve left here would also keep ApplyPass off
    // its exact linear route.
    r->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
  if (TweenRecord* r = Resolve()) r->curve = std::make_shared<const EaseCurve>(std::move(curve));
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenRecord* r = Resolve();
  if (!r || r->started) return *this;
  // Written as a negated test so that NaN is caught too; `seconds < 0` would let it through.
  if (!(seconds >= 0.0f)) {
    Log::Error("Tween: invalid delay " + std::to_string(seconds) + " s; using 0");
    seconds = 0;
  }
  r->delay = seconds;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  TweenRecord* r = Resolve();
  if (!r) return *this;
  if (count < -1) {
    Log::Error("Tween: invalid loop count " + std::to_string(count) + "; looping endlessly");
    count = -1;
  }
  if (count == 0) count = 1;
  // Tested after the clamping above, so -5 becomes -1 first and is then refused inside a sequence,
  // leaving the loop type unchanged as well.
  if (count < 0 && r->parent != detail::kNoSlot) {
    Log::Error("Tween: a tween inside a sequence cannot loop endlessly; loop count unchanged");
    return *this;
  }
  r->loops = count;
  r->loopType = type;
  // NaN equals nothing, so the next step fails the remembered-position check and works out its
  // pass afresh.
  r->memoPosition = std::numeric_limits<double>::quiet_NaN();  // passes depend on the loop count
  return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
  if (TweenRecord* r = Resolve()) r->realTime = realTime;
  return *this;
}

Tween& Tween::SetId(std::string_view id) {
  if (TweenRecord* r = Resolve()) r->stringId.assign(id);
  return *this;
}

Tween& Tween::SetId(std::int64_t id) {
  if (TweenRecord* r = Resolve()) {
    r->hasIntId = true;
    r->intId = id;
  }
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (TweenRecord* r = Resolve()) r->target = target ? target->GetInstanceID() : 0;
  return *this;
}

// Start hands this flag to the driver's Capture once, and a restart leaves `started` set, so a
// later change would go unread.
Tween& Tween::SetRelative(bool relative) {
  if (TweenRecord* r = Resolve(); r && !r->started) r->relative = relative;
  return *this;
}

Tween& Tween::From(bool from) {
  if (TweenRecord* r = Resolve(); r && !r->started) r->from = from;
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  if (TweenRecord* r = Resolve(); r && !r->started) r->speedBased = speedBased;
  return *this;
}

// Start fires this once; a restart does not fire it again for a tween that had already started.
Tween& Tween::OnStart(std::function<void()> fn) {
  if (TweenRecord* r = Resolve()) r->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenRecord* r = Resolve()) r->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (TweenRecord* r = Resolve()) r->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenRecord* r = Resolve()) r->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnWaypoint(std::function<void(int)> fn) {
  if (TweenRecord* r = Resolve()) r->onWaypoint = std::move(fn);
  return *this;
}

// For a child of a sequence `complete` has no effect: KillRecord only marks it killed.
void Tween::Kill(bool complete) {
  TweenManager* m;
  if (TweenRecord* r = Resolve(&m)) m->KillRecord(*r, complete);
}

void Tween::Complete() {
  TweenManager* m;
  if (TweenRecord* r = Resolve(&m)) m->CompleteRecord(*r);
}

// MoveChildren does not look at `paused`, so setting it on a child would only make IsPlaying
// wrong.
void Tween::Pause() {
  if (TweenRecord* r = Resolve(); r && r->parent == detail::kNoSlot) r->paused = true;
}

void Tween::Play() {
  if (TweenRecord* r = Resolve(); r && r->parent == detail::kNoSlot) r->paused = false;
}

void Tween::Restart() {
  TweenManager* m;
  if (TweenRecord* r = Resolve(&m)) m->RestartRecord(*r);
}

bool Tween::IsActive() const { return Resolve() != nullptr; }

bool Tween::IsPlaying() const {
  const TweenRecord* r = Resolve();
  return r && !r->paused;
}

float Tween::Elapsed(bool includeLoops) const {
  TweenManager* m;
  const TweenRecord* r = Resolve(&m);
  if (!r) return 0;
  if (includeLoops) return static_cast<float>(r->position);
  double local;
  // With 2 s passes, position 5 lies in pass 2 with 1 s played. At the very end of a finite tween
  // PassOf gives the full 2 s, not 0.
  m->PassOf(*r, r->position, &local);
  return static_cast<float>(local);
}

float Tween::Duration(bool includeLoops) const {
  const TweenRecord* r = Resolve();
  if (!r) return 0;
  return includeLoops ? static_cast<float>(r->total()) : r->duration;
}

int Tween::CompletedLoops() const {
  TweenManager* m;
  const TweenRecord* r = Resolve(&m);
  if (!r) return 0;
  // Comes before the duration test, so a finished tween of zero length still reports its loops.
  if (r->complete) return r->loops;
  if (r->duration <= 0) return 0;
  return static_cast<int>(r->position / r->duration);
}

}  // namespace engine
