// Steady spinners (coins, icons: one-axis turns written into a local rotation, linear, no update
// callback) stepped in one tight pass over their own copies of what a frame reads, instead of a walk
// through scattered records and drivers. The arithmetic is StepWithinPass's and the driver's to the
// bit; a step that would end a pass, and anything that looks at the tween through a handle or kills
// it, gives the state back to the record and the general way takes over. The pass keeps creation
// order with the other tweens: the update steps the spinners made before each tween it steps, so a
// callback sees every rotation where it would have been.
#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/tween/detail/ports.h"
#include "engine/tween/tween_manager.h"

namespace engine {

using detail::TweenRecord;

namespace {
constexpr std::size_t kAhead = 4;
}  // namespace

void TweenManager::LeaveSpinners(std::uint32_t slot) const {
  if (slot >= spinnerOf_.size() || spinnerOf_[slot] == 0 || spinnerOf_[slot] == detail::kNoSlot) return;
  Spinner& s = spinners_[spinnerOf_[slot] - 1];
  spinnerOf_[slot] = 0;
  TweenRecord& r = At(slot);
  r.position = s.position;
  r.memoPosition = s.position;
  r.passEnd = s.passEnd;
  InstanceId transform = 0;
  if (detail::SteadySpin* spin = r.driver ? r.driver->Spin(&transform) : nullptr) *spin = s.spin;
  s.slot = detail::kNoSlot;
  spinnersLeft_ = true;
}

void TweenManager::StepSpinners(std::uint64_t sequence, std::size_t* next, float gameStep, float realStep) {
  for (; *next < spinners_.size() && spinners_[*next].sequence < sequence; ++*next) {
    // The transforms are the only memory the pass does not walk in order: the ones a few spinners
    // ahead are asked for while this one is stepped.
    if (*next + kAhead < spinners_.size()) {
      if (const Object* o = Object::Find(spinners_[*next + kAhead].transform)) {
        __builtin_prefetch(o);
        __builtin_prefetch(reinterpret_cast<const char*>(o) + 64);
      }
    }
    Spinner& s = spinners_[*next];
    if (s.slot == detail::kNoSlot) continue;
    const float dt = s.realTime ? realStep : gameStep;
    if (StepSpinner(s, dt)) continue;
    const std::uint32_t slot = s.slot;
    LeaveSpinners(slot);
    TweenRecord& r = At(slot);
    if (!StepWithinPass(r, dt)) Step(r, dt);
  }
}

bool TweenManager::StepSpinner(Spinner& s, float dt) {
  if (!(dt >= 0.0f)) return false;
  const double d = s.duration;
  const double to = std::min(s.position + static_cast<double>(dt), s.total);
  if (!s.endless && to >= s.total) return false;
  if (!(to < s.passEnd)) {
    if (!std::isnan(s.passEnd)) return false;
    s.passEnd = detail::FirstPositionAfterPass(d, s.memoPass);
    if (!(to < s.passEnd)) return false;
  }
  Transform* t = s.target == 0 || Object::Find(s.target) ? detail::FindTransform(s.transform) : nullptr;
  if (!t) {
    // Its target or transform went: dropped without callbacks, as the general way drops it.
    const std::uint32_t slot = s.slot;
    LeaveSpinners(slot);
    MarkKilled(At(slot));
    return true;
  }
  const double local = std::clamp(to - static_cast<double>(s.memoPass) * d, 0.0, d);
  s.position = to;
  const double u = local / d;
  const auto progress = static_cast<float>(s.backward ? 1.0 - u : u);
  const float eased = progress > 0.0f ? (progress >= 1.0f ? 1.0f : progress) : 0.0f;
  t->SetLocalRotation(s.spin.At(eased + s.increments));
  return true;
}

void TweenManager::JoinSpinners() {
  const std::size_t kept = spinners_.size();
  for (const std::uint32_t slot : joining_) {
    TweenRecord& r = At(slot);
    // As it stands now: callbacks later in the update may have changed it since its short step.
    if (!r.inUse || r.killed || r.paused || r.parent != detail::kNoSlot ||
        r.kind != detail::TweenKind::Tweener || !r.started || r.complete || r.delayElapsed < r.delay ||
        r.onUpdate || r.curve || r.ease != Ease::Linear || !r.driver || !(r.duration > 0) ||
        !(r.position == r.memoPosition) || spinnerOf_[slot] != 0)
      continue;
    Spinner s;
    detail::SteadySpin* spin = r.driver->Spin(&s.transform);
    if (!spin) {
      spinnerOf_[slot] = detail::kNoSlot;  // a driver keeps its kind: never asked again
      continue;
    }
    s.slot = slot;
    s.memoPass = r.memoPass;
    s.sequence = r.sequence;
    s.target = r.target;
    s.position = r.position;
    s.passEnd = r.passEnd;
    s.duration = r.duration;
    s.total = r.total();
    s.endless = r.endless();
    s.realTime = r.realTime;
    s.backward = Backward(r, r.memoPass);
    s.increments = static_cast<float>(r.loopType == LoopType::Incremental ? r.memoPass : 0);
    s.spin = *spin;
    spinners_.push_back(s);  // room for every slot was made with the records
    spinnerOf_[slot] = 1;    // set properly below
  }
  joining_.clear();
  if (spinners_.size() == kept) return;
  // Both runs are in creation order: each newcomer moves back past the older ones made after it.
  for (std::size_t i = kept; i < spinners_.size(); ++i) {
    for (std::size_t j = i; j > 0 && spinners_[j - 1].sequence > spinners_[j].sequence; --j) {
      std::swap(spinners_[j - 1], spinners_[j]);
    }
  }
  for (std::size_t i = 0; i < spinners_.size(); ++i) {
    if (spinners_[i].slot != detail::kNoSlot)
      spinnerOf_[spinners_[i].slot] = static_cast<std::uint32_t>(i + 1);
  }
}

void TweenManager::CompactSpinners() {
  if (!spinnersLeft_) return;
  spinnersLeft_ = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < spinners_.size(); ++i) {
    if (spinners_[i].slot == detail::kNoSlot) continue;
    if (kept != i) spinners_[kept] = spinners_[i];
    spinnerOf_[spinners_[kept].slot] = static_cast<std::uint32_t>(kept + 1);
    ++kept;
  }
  spinners_.resize(kept);
}

}  // namespace engine
