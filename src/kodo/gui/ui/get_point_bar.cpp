/*
 * Sends pooled icons from a point to the bar and reports their arrivals. Get starts a Run routine,
 * which takes a run slot, launches one flight per icon and waits until the run's count reaches
 * zero. A flight goes through Jump, Land and Arrive, and Arrive counts it into its run. Slots are
 * reused, so a flight also carries the generation of its run, and a late icon cannot count into a
 * newer run in the same slot.
 */
#include "kodo/gui/ui/get_point_bar.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/jump_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "kodo/gui/ui/ui_sizing.h"
#include "kodo/pool/pool_objects.h"

namespace KodoExtension::UI {

void JumpIcon::SetIcon(const std::string& sprite, bool nativeSize) {
  engine::ui::Image* image = iconImage.Get();
  if (!image) image = sceneObject().GetComponent<engine::ui::Image>();
  if (!image) return;
  image->sprite = sprite;
  if (nativeSize) GUI::SetNativeSize(*image);
}

void GetPointBar::OnCreate() {
  if (iconTemplate.empty()) iconTemplate = engine::AssetRef<JumpIcon>(kIconPath);
  // Starting capacity only; TakeRun and TakeFlight grow the vectors when all slots are busy.
  runs_.reserve(4);
  flights_.reserve(16);
}

void GetPointBar::OnDisable() {
  // The runs' routines stop with the bar; icons still in the air land without counting into them.
  for (RunSlot& run : runs_) {
    if (!run.busy) continue;
    run.busy = false;
    run.stepFinish = nullptr;
    // Makes the flights still in the air stale: an icon launched at generation 3 finds 4 and is
    // ignored, even if the slot is busy again by then.
    ++run.generation;
  }
}

void GetPointBar::Get(int quantities, engine::Vector3 position, std::function<void()> stepFinish,
                      std::function<void()> finish) {
  StartRoutine(Run(quantities, position, std::move(stepFinish), std::move(finish)));
}

void GetPointBar::Bounce() {
  engine::ui::RectTransform* target = destination.Get();
  if (!target) return;
  bounce_.Kill();
  // Back to full size before growing, so icons landing in quick succession restart the bounce
  // instead of starting from a half-grown scale.
  target->transform().SetLocalScale({1, 1, 1});
  bounce_ = engine::Tweens::Scale(&target->transform(), 1.3f, 0.1f).SetUpdate(true).OnComplete([this] {
    if (engine::ui::RectTransform* t = destination.Get())
      bounce_ = engine::Tweens::Scale(&t->transform(), 1.0f, 0.2f).SetUpdate(true);
  });
}

// Returns an index and not a reference, because a later emplace_back may move the slots. The
// generation is left as it is: it changes when a run ends, not when one starts.
std::uint32_t GetPointBar::TakeRun(std::function<void()> stepFinish, int quantities) {
  std::uint32_t slot = 0;
  while (slot < runs_.size() && runs_[slot].busy) ++slot;
  if (slot == runs_.size()) runs_.emplace_back();
  RunSlot& run = runs_[slot];
  run.busy = true;
  run.left = quantities;
  run.stepFinish = std::move(stepFinish);
  return slot;
}

std::uint32_t GetPointBar::TakeFlight() {
  std::uint32_t slot = 0;
  while (slot < flights_.size() && flights_[slot].busy) ++slot;
  if (slot == flights_.size()) flights_.emplace_back();
  flights_[slot].busy = true;
  return slot;
}

// Halfway: the icon has jumped out and now flies to the bar.
void GetPointBar::Land(std::uint32_t flight) {
  FlightSlot& f = flights_[flight];
  // The icon or the bar was destroyed during the jump. The flight still has to be counted, or its
  // run would wait forever.
  if (!f.icon || !f.to) {
    Arrive(flight);
    return;
  }
  // The jump used r of the total time and this leg uses the rest: with a total of 1.15 s and r of
  // 0.4, 0.46 s and then 0.69 s. The bar's position is read once here, so a bar that moves later
  // is not followed.
  engine::Tweens::MovePosition(&f.icon->transform(), f.to->transform().position(), (1 - f.r) * f.total)
      .SetUpdate(true)
      .OnComplete([this, flight] {
        // Fetched again by index, as flights_ may have grown since the tween began. The icon is
        // recycled before Arrive, which clears the slot.
        FlightSlot& done = flights_[flight];
        if (JumpIcon* flown = done.icon.Get()) flown->Recycle();
        Arrive(flight);
        Bounce();
      });
}

void GetPointBar::Arrive(std::uint32_t flight) {
  FlightSlot& f = flights_[flight];
  // Copied out first, because the reset on the next line wipes them.
  const std::uint32_t r = f.run, generation = f.runGeneration;
  f = FlightSlot{};
  if (r >= runs_.size() || runs_[r].generation != generation || !runs_[r].busy) return;
  --runs_[r].left;
  if (runs_[r].stepFinish) runs_[r].stepFinish();
}

// The parameters are taken by value because the coroutine outlives the call to Get.
engine::Routine GetPointBar::Run(int quantities, engine::Vector3 position, std::function<void()> stepFinish,
                                 std::function<void()> finish) {
  const JumpIcon* prototype = iconTemplate.Get();
  engine::ui::RectTransform* target = destination.Get();
  if (!prototype || !target || !PoolObjects::Ins()) {
    // Nothing to fly: the caller still gets its steps and its end.
    engine::Log::Error(sceneObject().name() + ": GetPointBar has no " +
                       (prototype ? "destination" : "icon template \"" + iconTemplate.path() + "\""));
    for (int i = 0; i < quantities; ++i)
      if (stepFinish) stepFinish();
    if (finish) finish();
    co_return;
  }
  const std::uint32_t run = TakeRun(std::move(stepFinish), quantities);
  const std::uint32_t generation = runs_[run].generation;
  for (int i = 0; i < quantities; ++i) {
    JumpIcon* iconObject = PoolObjects::Ins()->Spawn(prototype, &transform());
    if (!iconObject) {
      // An icon that could not be spawned will never arrive, so it is taken off the count here;
      // otherwise the wait below would not end. It gets no stepFinish.
      --runs_[run].left;
      continue;
    }
    engine::Transform& t = iconObject->transform();
    iconObject->sceneObject().SetActive(true);
    t.SetLocalScale({1, 1, 1});
    t.SetPosition(position);
    if (auto* rect = iconObject->sceneObject().GetComponent<engine::ui::RectTransform>())
      rect->SetSizeDelta(target->sizeDelta);
    iconObject->SetIcon(icon, true);
    const engine::Vector3 landing{position.x + engine::Random::Range(-jumpRange, jumpRange),
                                  position.y + engine::Random::Range(-jumpRange, jumpRange), position.z};
    const float r = engine::Random::Range(0.4f, 0.6f);
    // With the default times, icon 0 takes 1 s and icon 2 takes 1.3 s.
    const float total = totalTimeRoot + timeIncrease * static_cast<float>(i);
    const std::uint32_t flight = TakeFlight();
    FlightSlot& f = flights_[flight];
    f.icon = engine::Ref<JumpIcon>(iconObject);
    f.to = engine::Ref<engine::ui::RectTransform>(target);
    f.total = total;
    f.r = r;
    f.run = run;
    f.runGeneration = generation;
    engine::Tweens::Jump(&t, landing, jumpPower, 1, r * total).SetUpdate(true).OnComplete([this, flight] {
      Land(flight);
    });
  }
  // Also covers a quantity of zero: no icon was launched and the condition already holds.
  co_await engine::WaitUntil(
      [this, run, generation] { return runs_[run].generation != generation || runs_[run].left <= 0; });
  // Taken only after the wait, since runs_ may have been reallocated by other runs meanwhile.
  RunSlot& done = runs_[run];
  if (done.generation == generation) {
    done.busy = false;
    done.stepFinish = nullptr;
    ++done.generation;
  }
  // Called after the slot is released, so a new run started from finish can take it.
  if (finish) finish();
}

}  // namespace KodoExtension::UI
