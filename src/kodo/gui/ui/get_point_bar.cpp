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
}

void GetPointBar::Get(int quantities, engine::Vector3 position, std::function<void()> stepFinish,
                      std::function<void()> finish) {
  StartRoutine(Run(quantities, position, std::move(stepFinish), std::move(finish)));
}

void GetPointBar::Bounce() {
  engine::ui::RectTransform* target = destination.Get();
  if (!target) return;
  iconSeq_.Kill();
  target->transform().SetLocalScale({1, 1, 1});
  iconSeq_ = engine::Tweens::NewSequence();
  iconSeq_.Append(engine::Tweens::Scale(&target->transform(), 1.3f, 0.1f))
      .Append(engine::Tweens::Scale(&target->transform(), 1.0f, 0.2f));
  iconSeq_.SetUpdate(true);
}

engine::Routine GetPointBar::Run(int quantities, engine::Vector3 position, std::function<void()> stepFinish,
                                 std::function<void()> finish) {
  // Shared with the flights: a routine stopped early must not leave them counting into its frame.
  auto left = std::make_shared<int>(quantities);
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
  for (int i = 0; i < quantities; ++i) {
    JumpIcon* iconObject = PoolObjects::Ins()->Spawn(prototype, &transform());
    if (!iconObject) {
      --*left;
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
    const float total = totalTimeRoot + timeIncrease * static_cast<float>(i);
    engine::Ref<JumpIcon> ref(iconObject);
    engine::Ref<engine::ui::RectTransform> to(target);
    engine::Sequence flight = engine::Tweens::NewSequence();
    flight.Append(engine::Tweens::Jump(&t, landing, jumpPower, 1, r * total));
    flight.AppendCallback([this, ref, to, total, r, left, stepFinish] {
      if (!ref || !to) {
        --*left;
        return;
      }
      engine::Tweens::MovePosition(&ref->transform(), to->transform().position(), (1 - r) * total)
          .SetUpdate(true)
          .OnComplete([this, ref, left, stepFinish] {
            --*left;
            if (stepFinish) stepFinish();
            if (ref) ref->Recycle();
            Bounce();
          });
    });
    flight.SetUpdate(true);
  }
  auto arrived = [left] { return *left <= 0; };
  co_await engine::WaitUntil(arrived);
  if (finish) finish();
}

}  // namespace KodoExtension::UI
