/*
 * Checks that a component passes named events on to the observer it holds, so firing through
 * either one runs the same callbacks.
 */
#include "kodo/common/animation_event_trigger.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

TEST(AnimationEventTrigger, ForwardsClipEventsToItsObserver) {
  engine::Runtime rt;
  auto* model = engine::SceneObject::Create("model");
  auto* trigger = model->AddComponent<KodoExtension::AnimationEventTrigger>();
  int steps = 0;
  const engine::Subscription token = trigger->RegisterEvent("step", [&] { ++steps; });

  trigger->PatchEvent("step");
  trigger->trigger().PatchEvent("step");
  EXPECT_EQ(steps, 2);

  trigger->UnregisterEvent("step", token);
  trigger->PatchEvent("step");
  EXPECT_EQ(steps, 2);
  // Removing the last callback keeps the event name known; ClearEvents is what drops it.
  EXPECT_TRUE(trigger->trigger().HasEvent("step"));
  trigger->ClearEvents();
  EXPECT_FALSE(trigger->trigger().HasEvent("step"));
}

}  // namespace
