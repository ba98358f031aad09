/*
 * Builds the timeline of a sequence by adding children with start times and stretching its
 * duration. Each public method resolves its handle first and quietly does nothing unless that
 * gives a sequence record. Append places a tween at the current duration, Join at the last insert
 * time, so those two values act as the cursors of the timeline. Building is only possible before
 * the sequence starts; later calls log an error and change nothing.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

using detail::TweenRecord;

namespace {

// NaN fails the comparison as well, so it is refused like a negative time.
bool ValidOffset(float seconds, const char* what) {
  if (seconds >= 0.0f) return true;
  Log::Error(std::string("Sequence: ") + what + " " + std::to_string(seconds) + " s is not allowed; ignored");
  return false;
}

}  // namespace

// The refusals come first, so a tween that is turned away keeps its settings. Loops and speed are
// corrected before total() is read, because the sequence's duration is built from it.
void TweenManager::AddChild(TweenRecord& seq, const Tween& child, double at, bool moveInsert) {
  if (seq.started) {
    Log::Error("Sequence: cannot add a tween once the sequence has started");
    return;
  }
  TweenRecord* c = child.manager_ == serial_ ? Lookup(child.slot_, child.generation_) : nullptr;
  if (!c) {
    Log::Error("Sequence: the tween to add is not alive in this runtime");
    return;
  }
  if (c == &seq || c->parent != detail::kNoSlot) {
    Log::Error("Sequence: the tween to add already belongs to a sequence");
    return;
  }
  if (c->started) {
    Log::Error("Sequence: the tween to add has already started");
    return;
  }
  if (c->endless()) {
    Log::Error("Sequence: endless loops cannot go into a sequence; the tween plays once");
    c->loops = 1;
  }
  if (c->speedBased) {
    Log::Error("Sequence: a speed-based tween cannot go into a sequence; its speed is taken as seconds");
    c->speedBased = false;
  }
  // The delay becomes part of the start time and is then cleared, or it would be waited for twice.
  // A tween added at 2 with a delay of 0.5 and a total of 1 starts at 2.5 and stretches the
  // sequence to at least 3.5.
  const double start = at + c->delay;
  c->delay = 0;
  c->delayElapsed = 0;
  c->paused = false;
  c->parent = seq.slot;
  seq.children.push_back({c->slot, start});
  // Stores the time before the delay was added, so a joined tween lines up with the slot and not
  // with the delayed start.
  if (moveInsert) seq.lastInsert = at;
  seq.duration = static_cast<float>(std::max(static_cast<double>(seq.duration), start + c->total()));
  if (seq.target == 0) seq.target = c->target;
}

// The callback travels as the onComplete of an Interval child. lastInsert is left alone, so a
// later Join still lines up with the last tween; a callback beyond the end stretches the duration
// to its time.
void TweenManager::AddCallbackChild(TweenRecord& seq, double at, std::function<void()> fn) {
  if (seq.started) {
    Log::Error("Sequence: cannot add a callback once the sequence has started");
    return;
  }
  TweenRecord& c = Allocate(detail::TweenKind::Interval, 0);
  c.onComplete = std::move(fn);
  c.parent = seq.slot;
  seq.children.push_back({c.slot, at});
  seq.duration = static_cast<float>(std::max(static_cast<double>(seq.duration), at));
}

Sequence& Sequence::Append(Tween tween) {
  TweenManager* m;
  if (TweenRecord* r = Resolve(&m); r && r->kind == detail::TweenKind::Sequence)
    m->AddChild(*r, tween, r->duration, true);
  return *this;
}

// After appending a 2 second tween and then another, a joined one starts at 2, beside the second.
Sequence& Sequence::Join(Tween tween) {
  TweenManager* m;
  if (TweenRecord* r = Resolve(&m); r && r->kind == detail::TweenKind::Sequence)
    m->AddChild(*r, tween, r->lastInsert, true);
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
  TweenManager* m;
  TweenRecord* r = Resolve(&m);
  if (r && r->kind == detail::TweenKind::Sequence && ValidOffset(seconds, "insert time")) {
    m->AddChild(*r, tween, seconds, true);
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenRecord* r = Resolve();
  if (!r || r->kind != detail::TweenKind::Sequence || !ValidOffset(seconds, "interval")) return *this;
  if (r->started) {
    Log::Error("Sequence: cannot add an interval once the sequence has started");
    return *this;
  }
  // An interval is no child, only extra duration, which the next Append then starts after.
  r->duration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  TweenRecord* r = Resolve();
  if (!r || r->kind != detail::TweenKind::Sequence || !ValidOffset(seconds, "interval")) return *this;
  if (r->started) {
    Log::Error("Sequence: cannot add an interval once the sequence has started");
    return *this;
  }
  // Child starts, lastInsert and duration move together, or a later Join or Append would land in
  // the wrong place. Prepending 1 second moves a child at 2 to 3.
  for (detail::SequenceChild& c : r->children) c.start += seconds;
  r->lastInsert += seconds;
  r->duration += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  TweenManager* m;
  if (TweenRecord* r = Resolve(&m); r && r->kind == detail::TweenKind::Sequence) {
    m->AddCallbackChild(*r, r->duration, std::move(fn));
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  TweenManager* m;
  TweenRecord* r = Resolve(&m);
  if (r && r->kind == detail::TweenKind::Sequence && ValidOffset(seconds, "callback time")) {
    m->AddCallbackChild(*r, seconds, std::move(fn));
  }
  return *this;
}

}  // namespace engine
