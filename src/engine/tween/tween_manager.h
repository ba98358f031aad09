#pragma once
// Runs every tween of one runtime. Created at the first use per runtime, it advances as a frame
// service (game-time tweens by the game step, real-time ones by the real step) and goes away with
// its runtime. Tweens created during an update start at the next one. Callbacks may create and kill
// tweens, their own included. A tween whose target is destroyed is dropped without callbacks.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/detail/steady_turn.h"
#include "engine/tween/detail/tween_record.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {

class Runtime;

class TweenManager {
 public:
  /// The manager of `runtime`, created (and hooked into its frame loop) on first use.
  static TweenManager& Of(Runtime& runtime);
  /// The manager of the current runtime; nullptr (logged) when no runtime is running.
  static TweenManager* Current();
  /// The existing manager of the current runtime, or nullptr; never creates one.
  static TweenManager* Existing();

  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// One step of every running tween. The runtime calls it once per frame.
  void Update();

  /// Kills the top-level tweens carrying the id. Returns how many.
  int KillById(std::string_view id, bool complete = false);
  int KillById(std::int64_t id, bool complete = false);
  /// Kills the tweens linked to `target`; inside sequences they are muted.
  int KillByTarget(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(std::string_view id) const;
  bool IsTweening(std::int64_t id) const;
  bool IsTweeningTarget(const Object* target) const;
  /// Top-level tweens alive (diagnostics).
  int ActiveCount() const;

  // Creation, for the creator functions.
  /// A tween on the current runtime's manager; a dead handle (logged) when there is none.
  static Tween NewTweener(std::unique_ptr<detail::TweenDriver> driver, float duration, const Object* target);
  Tween CreateTweener(std::unique_ptr<detail::TweenDriver> driver, float duration, const Object* target);
  Tween CreateInterval(float duration);
  Sequence CreateSequence();

 private:
  friend class Tween;
  friend class Sequence;
  class Sink;
  static constexpr std::uint32_t kChunk = 256;
  struct Chunk {
    detail::TweenRecord records[kChunk];
  };

  // A steady spinner stepped in the spin pass: what its frames read and write, copied out of its
  // record and driver, which are left as they were until it leaves the pass.
  struct Spinner {
    std::uint32_t slot = detail::kNoSlot;  // kNoSlot: left the pass
    int memoPass = 0;
    std::uint64_t sequence = 0;
    InstanceId target = 0;
    InstanceId transform = 0;
    double position = 0;
    double passEnd = 0;
    double duration = 0;
    double total = 0;
    bool endless = false;
    bool realTime = false;
    bool backward = false;
    float increments = 0;
    detail::SteadySpin spin;
  };

  explicit TweenManager(Runtime& runtime);
  static TweenManager* BySerial(std::uint32_t serial);

  detail::TweenRecord& At(std::uint32_t slot) const { return chunks_[slot / kChunk]->records[slot % kChunk]; }
  detail::TweenRecord* Lookup(std::uint32_t slot, std::uint32_t generation) const;
  detail::TweenRecord& Allocate(detail::TweenKind kind, float duration);
  Tween HandleOf(const detail::TweenRecord& r) const { return Tween(serial_, r.slot, r.generation); }
  void Free(detail::TweenRecord& r);
  void Compact();

  // Control.
  void KillRecord(detail::TweenRecord& r, bool complete);
  void MarkKilled(detail::TweenRecord& r);
  void CompleteRecord(detail::TweenRecord& r);
  void RestartRecord(detail::TweenRecord& r);
  bool Matches(const detail::TweenRecord& r, std::string_view id) const;
  int KillWhere(bool complete, const std::function<bool(const detail::TweenRecord&)>& match);
  bool TargetAlive(const detail::TweenRecord& r) const;

  // The spin pass (spin_pass.cpp).
  /// Takes the tweens of joining_ that are steady spinners into the spin pass, between updates.
  void JoinSpinners();
  /// Steps the spinners made before `sequence`, from `*next` on.
  void StepSpinners(std::uint64_t sequence, std::size_t* next, float gameStep, float realStep);
  /// The short step of a spinner; false when the general way must take it.
  bool StepSpinner(Spinner& s, float dt);
  /// Gives a spinner's state back to its record, which the general way steps from now on; nothing
  /// when the slot has no spinner.
  void LeaveSpinners(std::uint32_t slot) const;
  void CompactSpinners();

  // Timeline (tween_timeline.cpp).
  void Step(detail::TweenRecord& r, float dt);
  /// The step of a tween in the middle of a pass, taken the short way; false (nothing changed) when
  /// the step needs the general way.
  bool StepWithinPass(detail::TweenRecord& r, float dt);
  /// Callbacks at the end of a step.
  void EndStep(detail::TweenRecord& r);
  bool Start(detail::TweenRecord& r);
  void SeekForward(detail::TweenRecord& r, double to);
  void SetValueAt(detail::TweenRecord& r, double to);
  void BeginPass(detail::TweenRecord& r, int pass);
  /// `local`: seconds into the pass.
  void ApplyPass(detail::TweenRecord& r, int pass, double local);
  void MoveChildren(detail::TweenRecord& seq, double to);
  void Rewind(detail::TweenRecord& r);
  void ResetProgress(detail::TweenRecord& r);
  void FinishPass(detail::TweenRecord& r, int pass, bool last);
  /// The pass holding `position`, and in `local` the seconds into it.
  int PassOf(const detail::TweenRecord& r, double position, double* local) const;
  bool Backward(const detail::TweenRecord& r, int pass) const {
    return r.loopType == LoopType::Yoyo && (pass & 1) == 1;
  }
  bool Fire(detail::TweenRecord& r, std::function<void()>& fn);
  bool FireWaypoint(detail::TweenRecord& r, int index);

  // Sequence building (sequence.cpp).
  void AddChild(detail::TweenRecord& seq, const Tween& child, double at, bool moveInsert);
  void AddCallbackChild(detail::TweenRecord& seq, double at, std::function<void()> fn);

  Runtime* runtime_;
  std::uint32_t serial_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<std::uint32_t> freeSlots_;
  std::uint32_t used_ = 0;              // slots handed out so far
  std::vector<std::uint32_t> running_;  // top-level records, in creation order
  int busy_ = 0;                        // updates and callback-running calls in progress
  int mute_ = 0;                        // >0: values move without callbacks
  std::uint64_t nextSequence_ = 1;
  // The spin pass: in creation order; joining ones wait in spinnersJoining_ until the update ends.
  // spinnerOf_[slot] is the index + 1 of the slot's spinner, 0 when it has none, kNoSlot when its
  // driver is no spinner. Mutable: a handle's lookup takes its tween out of the pass.
  mutable std::vector<Spinner> spinners_;
  mutable std::vector<std::uint32_t> spinnerOf_;
  mutable bool spinnersLeft_ = false;
  std::vector<std::uint32_t> joining_;  // slots whose step went the short way this update
};

namespace Tweens {

Sequence NewSequence();
/// Calls `fn` after `seconds` of game time (real time with `realTime`).
Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime = false);

int KillById(std::string_view id, bool complete = false);
int KillById(std::int64_t id, bool complete = false);
int KillByTarget(const Object* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(std::string_view id);
bool IsTweening(std::int64_t id);
bool IsTweeningTarget(const Object* target);

}  // namespace Tweens

}  // namespace engine
