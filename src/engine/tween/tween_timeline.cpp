// How a tween's timeline moves: delay, start, passes and loops, sequences and their children.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

using detail::SequenceChild;
using detail::TweenKind;
using detail::TweenRecord;

namespace {

// A frame that crosses more passes than this skips the surplus without their callbacks.
constexpr std::int64_t kMaxPassesPerStep = 10000;

template <class Fn, class... A>
bool CallMovedOut(const TweenRecord& r, Fn& slot, A... args) {
  // The callback runs from a local copy of itself: it may replace its own slot or kill its tween
  // without pulling the code out from under itself.
  Fn fn = std::move(slot);
  slot = nullptr;
  fn(args...);
  if (!slot) slot = std::move(fn);
  return !r.killed;
}

}  // namespace

class TweenManager::Sink final : public detail::WaypointSink {
 public:
  Sink(TweenManager& m, TweenRecord& r) : m_(m), r_(r) {}
  bool Reached(int index) override { return m_.FireWaypoint(r_, index); }

 private:
  TweenManager& m_;
  TweenRecord& r_;
};

bool TweenManager::Fire(TweenRecord& r, std::function<void()>& fn) {
  if (r.killed) return false;
  if (mute_ > 0 || !fn) return true;
  return CallMovedOut(r, fn);
}

bool TweenManager::FireWaypoint(TweenRecord& r, int index) {
  if (r.killed) return false;
  if (mute_ > 0 || !r.onWaypoint) return true;
  return CallMovedOut(r, r.onWaypoint, index);
}

int TweenManager::PassOf(const TweenRecord& r, double position, double* local) const {
  if (r.duration <= 0) {
    *local = 0;
    return r.endless() ? 0 : r.loops - 1;
  }
  const double d = r.duration;
  if (!r.endless() && position >= r.total()) {
    *local = d;
    return r.loops - 1;
  }
  double pass = std::floor(position / d);
  pass = std::min(pass, static_cast<double>(std::numeric_limits<int>::max() - 1));
  *local = std::clamp(position - pass * d, 0.0, d);
  return static_cast<int>(pass);
}

void TweenManager::Step(TweenRecord& r, float dt) {
  if (!TargetAlive(r)) {
    MarkKilled(r);
    return;
  }
  double step = dt;
  if (r.delayElapsed < r.delay) {
    r.delayElapsed += dt;
    if (r.delayElapsed < r.delay) return;
    step = r.delayElapsed - r.delay;
    r.delayElapsed = r.delay;
  }
  if (!r.started && !Start(r)) return;
  SeekForward(r, r.position + step);
  EndStep(r);
}

void TweenManager::EndStep(TweenRecord& r) {
  if (!Fire(r, r.onUpdate)) return;
  if (r.complete) {
    if (!Fire(r, r.onComplete)) return;
    if (r.complete) MarkKilled(r);  // unless the callback restarted it
  }
}

bool TweenManager::StepWithinPass(TweenRecord& r, float dt) {
  // Most frames of a running tween: its delay is over, it has no update callback, and the step ends
  // in the pass it began in, so no pass is finished or begun and nothing but the value changes. The
  // arithmetic is Step's, SeekForward's, PassOf's and ApplyPass's to the bit, without the calls and
  // checks of the general way; any other frame is left to it, before anything was changed.
  if (r.kind != TweenKind::Tweener || !r.started || r.complete || r.delayElapsed < r.delay || r.onUpdate ||
      !r.driver || !(r.duration > 0) || !(dt >= 0.0f) || !(r.position == r.memoPosition))
    return false;
  const double d = r.duration;
  const double to = std::min(r.position + static_cast<double>(dt), r.total());
  if (!r.endless() && to >= r.total()) return false;
  // Moving forward from a position in the remembered pass, it stays there while below the pass's end:
  // the division PassOf makes is monotonic, so one comparison decides what it would.
  if (!(to < r.passEnd)) {
    if (!std::isnan(r.passEnd)) return false;
    r.passEnd = detail::FirstPositionAfterPass(d, r.memoPass);
    if (!(to < r.passEnd)) return false;
  }
  if (!TargetAlive(r)) {
    MarkKilled(r);
    return true;
  }
  const double local = std::clamp(to - static_cast<double>(r.memoPass) * d, 0.0, d);
  r.position = to;
  r.memoPosition = to;
  const double u = local / d;
  const auto progress = static_cast<float>(Backward(r, r.memoPass) ? 1.0 - u : u);
  const int increments = r.loopType == LoopType::Incremental ? r.memoPass : 0;
  Sink sink(*this, r);
  if (!r.driver->Apply(r.Eased(progress), increments, sink)) {
    if (!r.killed) MarkKilled(r);
    return true;
  }
  // A waypoint callback may have added an update callback or ended the tween.
  if (!r.killed) EndStep(r);
  return true;
}

bool TweenManager::Start(TweenRecord& r) {
  r.started = true;
  if (r.kind == TweenKind::Tweener && r.driver) {
    if (!r.driver->Capture({r.relative, r.from})) {
      MarkKilled(r);
      return false;
    }
    if (r.speedBased) {
      const float size = r.driver->Magnitude();
      const float speed = r.duration;
      if (size < 0) {
        Log::Error("Tween: this kind of tween cannot be speed based; keeping " + std::to_string(speed) +
                   " s");
      } else if (!(speed > 0)) {
        Log::Error("Tween: speed " + std::to_string(speed) + " is not positive; finishing at once");
        r.duration = 0;
      } else {
        r.duration = size / speed;
      }
    }
  }
  r.passEnd = std::numeric_limits<double>::quiet_NaN();  // the duration may have just been set
  BeginPass(r, 0);
  return Fire(r, r.onStart);
}

void TweenManager::SeekForward(TweenRecord& r, double to) {
  if (r.duration <= 0) {
    // Nothing to spread over time: each step runs a whole pass.
    double local;
    const int pass = PassOf(r, 0, &local);
    ApplyPass(r, pass, r.duration);
    if (r.killed) return;
    if (!r.endless()) r.complete = true;
    Fire(r, r.onStepComplete);
    return;
  }
  to = std::min(to, r.total());
  double local;
  // Where the last step left off is usually where this one starts: its pass is known.
  int pass = r.position == r.memoPosition ? r.memoPass : PassOf(r, r.position, &local);
  const int target = PassOf(r, to, &local);
  if (target - pass > kMaxPassesPerStep) pass = target - 1;
  while (pass < target) {
    FinishPass(r, pass, false);
    if (r.killed) return;
    ++pass;
    r.position = static_cast<double>(pass) * r.duration;
    BeginPass(r, pass);
    if (r.killed) return;
  }
  r.position = to;
  r.memoPosition = to;
  if (target != r.memoPass) r.passEnd = std::numeric_limits<double>::quiet_NaN();
  r.memoPass = target;
  ApplyPass(r, target, local);
  if (r.killed) return;
  if (!r.endless() && to >= r.total()) {
    r.complete = true;
    Fire(r, r.onStepComplete);
  }
}

void TweenManager::FinishPass(TweenRecord& r, int pass, bool last) {
  ApplyPass(r, pass, r.duration);
  if (r.killed) return;
  if (last) r.complete = true;
  Fire(r, r.onStepComplete);
}

void TweenManager::ApplyPass(TweenRecord& r, int pass, double local) {
  const bool backward = Backward(r, pass);
  const double d = r.duration;
  const double u = d > 0 ? local / d : 1.0;
  const auto progress = static_cast<float>(backward ? 1.0 - u : u);
  switch (r.kind) {
    case TweenKind::Interval:
      return;
    case TweenKind::Tweener: {
      if (!r.driver) return;
      Sink sink(*this, r);
      const int increments = r.loopType == LoopType::Incremental ? pass : 0;
      if (!r.driver->Apply(r.Eased(progress), increments, sink) && !r.killed) MarkKilled(r);
      return;
    }
    case TweenKind::Sequence:
      // A linear timeline keeps its seconds exact, so children meet their start times to the bit.
      if (!r.curve && r.ease == Ease::Linear) {
        MoveChildren(r, backward ? d - local : local);
      } else {
        MoveChildren(r, d * r.Eased(progress));
      }
      return;
  }
}

void TweenManager::BeginPass(TweenRecord& r, int pass) {
  const bool yoyo = r.loopType == LoopType::Yoyo;
  if (r.kind == TweenKind::Tweener) {
    if (r.driver) r.driver->BeginPass(Backward(r, pass), pass > 0 && yoyo);
    return;
  }
  if (r.kind != TweenKind::Sequence || pass == 0) {
    r.cursor = 0;
    return;
  }
  if (yoyo) {
    // The children already stand where the new pass starts; only their progress is reset.
    r.cursor = Backward(r, pass) ? r.duration : 0;
    if (Backward(r, pass)) return;
    for (const SequenceChild& c : r.children) ResetProgress(At(c.slot));
    return;
  }
  // Last child first, so where several children drive one value the earliest start value wins.
  for (std::size_t i = r.children.size(); i-- > 0;) Rewind(At(r.children[i].slot));
  r.cursor = 0;
}

void TweenManager::Rewind(TweenRecord& r) {
  if (!r.killed && r.started) {
    ++mute_;
    if (r.kind == TweenKind::Sequence) {
      for (std::size_t i = r.children.size(); i-- > 0;) Rewind(At(r.children[i].slot));
    } else {
      ApplyPass(r, 0, 0.0);
    }
    --mute_;
  }
  ResetProgress(r);
}

void TweenManager::ResetProgress(TweenRecord& r) {
  r.position = 0;
  r.cursor = 0;
  r.complete = false;
  if (r.kind == TweenKind::Tweener && r.driver) r.driver->BeginPass(false, false);
  for (const SequenceChild& c : r.children) ResetProgress(At(c.slot));
}

void TweenManager::SetValueAt(TweenRecord& r, double to) {
  if (r.killed || !r.started) return;
  ++mute_;
  to = std::clamp(to, 0.0, r.total());
  double local;
  const int pass = PassOf(r, to, &local);
  r.position = to;
  ApplyPass(r, pass, local);
  --mute_;
}

void TweenManager::MoveChildren(TweenRecord& seq, double to) {
  const double from = seq.cursor;
  seq.cursor = to;
  // The children list is frozen once the sequence has started, so indices stay valid.
  const std::size_t n = seq.children.size();
  if (to >= from) {
    for (std::size_t i = 0; i < n && !seq.killed; ++i) {
      const SequenceChild c = seq.children[i];
      TweenRecord& child = At(c.slot);
      if (child.killed || child.complete || to < c.start) continue;
      if (!TargetAlive(child)) {
        MarkKilled(child);
        continue;
      }
      if (!child.started && !Start(child)) continue;
      SeekForward(child, to - c.start);
      if (!Fire(child, child.onUpdate)) continue;
      if (child.complete) Fire(child, child.onComplete);
    }
    return;
  }
  for (std::size_t i = n; i-- > 0 && !seq.killed;) {
    const SequenceChild c = seq.children[i];
    TweenRecord& child = At(c.slot);
    // Only the children the way back passes through: the others already stand where they belong.
    if (child.killed || !child.started || c.start > from || c.start + child.total() < to) continue;
    if (!TargetAlive(child)) {
      MarkKilled(child);
      continue;
    }
    SetValueAt(child, to - c.start);
  }
}

void TweenManager::CompleteRecord(TweenRecord& r) {
  if (r.killed || r.parent != detail::kNoSlot) return;
  if (r.complete) {  // asked from its own completion callback: it has already ended
    MarkKilled(r);
    return;
  }
  ++busy_;
  bool alive = TargetAlive(r);
  if (!alive) MarkKilled(r);
  if (alive && !r.started) {
    r.delayElapsed = r.delay;
    alive = Start(r);
  }
  if (alive) {
    double local;
    const int pass = PassOf(r, r.position, &local);
    const int last = r.endless() ? pass : PassOf(r, r.total(), &local);
    if (last > pass && r.duration > 0) {
      r.position = static_cast<double>(last) * r.duration;
      BeginPass(r, last);
    }
    if (!r.killed) {
      r.position = r.endless() ? static_cast<double>(last + 1) * r.duration : r.total();
      FinishPass(r, last, true);
      if (!r.killed && Fire(r, r.onComplete) && r.complete) MarkKilled(r);
    }
  }
  --busy_;
}

void TweenManager::RestartRecord(TweenRecord& r) {
  if (r.killed || r.parent != detail::kNoSlot) return;
  ++busy_;
  if (r.started) Rewind(r);
  r.complete = false;
  r.delayElapsed = 0;
  r.paused = false;
  --busy_;
}

}  // namespace engine
