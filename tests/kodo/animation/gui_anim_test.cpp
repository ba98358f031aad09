/*
 * Tests the animator that plays a screen's animations as one and reports a single finish. Helpers
 * add scaling children first and the GUIAnim last, because it collects them on creation. The tests
 * play towards Visible or Hidden, run frames of 1/64 s and check scales, callback counts and the
 * group's input flag. Pausing, animations not waited for, skipped directions, an empty screen and
 * a reversal halfway are covered.
 */
#include "kodo/animation/gui_anim.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/ui/ui_group.h"
#include "kodo/animation/graphic_scale.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using KodoExtension::Animation::GraphicScale;
using KodoExtension::Animation::GraphicState;
using KodoExtension::Animation::GUIAnim;

class GUIAnimTest : public anim_test::AnimFixture {
 protected:
  /// A child that scales from 0 (hidden) to 1 (visible) in `seconds`.
  GraphicScale* AddScale(SceneObject* parent, float seconds, bool mustWait = true) {
    SceneObject* child = SceneObject::Create("Panel", parent);
    auto* scale = child->AddComponent<GraphicScale>();
    scale->visibleConfigs.Scale = {1, 1, 1};
    scale->visibleConfigs.TimeDo = seconds;
    scale->hiddenConfigs.Scale = {0, 0, 0};
    scale->hiddenConfigs.TimeDo = seconds;
    scale->mustWait = mustWait;
    return scale;
  }
  /// The animator is added last, so it collects what is already there.
  GUIAnim* MakeAnimator() { return screen->AddComponent<GUIAnim>(); }

  SceneObject* screen = SceneObject::Create("Screen");
  int finished = 0;
  GUIAnim::Callback Count() {
    return [this] { ++finished; };
  }
};

TEST_F(GUIAnimTest, FinishesAfterTheAnimationOnRealTimeWhilePaused) {
  AddScale(screen, 0.5f);
  GUIAnim* anim = MakeAnimator();
  engine::Time::SetTimeScale(0);
  anim->PlayAnim(GraphicState::Visible, Count());
  EXPECT_EQ(finished, 0);
  Run(0.4375);
  EXPECT_EQ(finished, 0);
  Run(0.0625 + anim_test::kStep);
  EXPECT_EQ(finished, 1);
  // A further second shows that the callback does not fire again on later frames.
  Run(1);
  EXPECT_EQ(finished, 1);
}

TEST_F(GUIAnimTest, DoesNotWaitForAScaleThatNeedNotBeWaitedFor) {
  GraphicScale* waited = AddScale(screen, 0.5f);
  GraphicScale* decorative = AddScale(screen, 2.0f, /*mustWait=*/false);
  GUIAnim* anim = MakeAnimator();
  anim->PlayAnim(GraphicState::Visible, Count());
  EXPECT_EQ(finished, 0);
  // The 0.5 s scale sets the finish; the 2 s one goes on alone and must not raise a second
  // callback when it ends.
  Run(0.5 + anim_test::kStep);
  EXPECT_EQ(finished, 1);
  anim_test::ExpectNear(waited->transform().localScale(), {1, 1, 1});
  EXPECT_LT(decorative->transform().localScale().x, 0.9f);  // still growing
  Run(2);
  EXPECT_EQ(finished, 1);
  anim_test::ExpectNear(decorative->transform().localScale(), {1, 1, 1});
}

TEST_F(GUIAnimTest, SkippedDirectionSetsTheStateAndFinishesBeforeReturning) {
  GraphicScale* scale = AddScale(screen, 0.5f);
  GUIAnim* anim = MakeAnimator();
  anim->skipOpenAnim = true;
  // 0.3 is neither end of the range, so reaching 1 without a frame shows that skipping still
  // applies the final state.
  scale->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
  EXPECT_FALSE(anim->NeedPlayAnim(GraphicState::Visible));
  anim->PlayAnim(GraphicState::Visible, Count());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(scale->transform().localScale(), (Vector3{1, 1, 1}));

  EXPECT_TRUE(anim->NeedPlayAnim(GraphicState::Hidden));
  anim->PlayAnim(GraphicState::Hidden, Count());
  // Only opening is skipped, so closing still takes 0.5 s and the count stays at 1 until then.
  EXPECT_EQ(finished, 1);
  Run(0.25);
  EXPECT_GT(scale->transform().localScale().x, 0.05f);
  EXPECT_LT(scale->transform().localScale().x, 0.95f);
  Run(0.25 + anim_test::kStep);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(scale->transform().localScale(), (Vector3{0, 0, 0}));
}

TEST_F(GUIAnimTest, NothingToAnimateFinishesAtOnce) {
  GUIAnim* anim = MakeAnimator();
  EXPECT_FALSE(anim->NeedPlayAnim(GraphicState::Visible));
  anim->PlayAnim(GraphicState::Visible, Count());
  // With no animation collected, both plays call back before returning, so a caller cannot count
  // on a later frame.
  anim->PlayAnim(GraphicState::Hidden, Count());
  EXPECT_EQ(finished, 2);
}

TEST_F(GUIAnimTest, HideDuringShowCancelsTheShowAndStartsFromVisible) {
  GraphicScale* scale = AddScale(screen, 0.5f);
  GUIAnim* anim = MakeAnimator();
  int shown = 0;
  anim->PlayAnim(GraphicState::Visible, [&] { ++shown; });
  Run(0.1875);
  const float midway = scale->transform().localScale().x;
  EXPECT_GT(midway, 0.05f);
  EXPECT_LT(midway, 0.95f);

  // The new play drops the show's callback and starts from the full visible scale, not from the
  // midway value, so closing takes its whole 0.5 s.
  anim->PlayAnim(GraphicState::Hidden, Count());
  EXPECT_EQ(scale->transform().localScale(), (Vector3{1, 1, 1}));  // snapped to the opposite end
  Run(0.5 + anim_test::kStep);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(scale->transform().localScale(), (Vector3{0, 0, 0}));
  Run(1);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(finished, 1);
}

TEST_F(GUIAnimTest, CollectsOnlyControlledAnimationsOnActiveObjectsWhenCreated) {
  GraphicScale* own = screen->AddComponent<GraphicScale>();
  GraphicScale* child = AddScale(screen, 0.5f);
  GraphicScale* freeOne = AddScale(screen, 0.5f);
  // Set before the animator exists, because the choice of what to collect is made when it is
  // created.
  freeOne->ControlByGUIAnim = false;
  GraphicScale* inactive = AddScale(screen, 0.5f);
  inactive->sceneObject().SetActive(false);
  GUIAnim* anim = MakeAnimator();
  AddScale(screen, 0.5f);  // too late to be collected

  // Two of the five scales qualify, and the screen's own comes before its child's. The size is
  // asserted first because the next lines index the list.
  ASSERT_EQ(anim->anims.size(), 2u);
  EXPECT_EQ(anim->anims[0].Get(), own);
  EXPECT_EQ(anim->anims[1].Get(), child);
}

TEST_F(GUIAnimTest, GroupTakesInputAgainBeforeFinishWhenAnimatingBlocksIt) {
  auto* group = screen->AddComponent<engine::ui::UIGroup>();
  AddScale(screen, 0.5f);
  GUIAnim* anim = MakeAnimator();
  anim->animatingInteractable = false;
  bool interactableAtFinish = false;
  // The flag is read inside the callback, which shows that input is back on by then and not just
  // after it, so a finish handler can rely on it.
  anim->PlayAnim(GraphicState::Visible, [&] { interactableAtFinish = group->interactable; });
  EXPECT_FALSE(group->interactable);
  Run(0.25);
  EXPECT_FALSE(group->interactable);
  Run(0.25 + anim_test::kStep);
  EXPECT_TRUE(interactableAtFinish);
  EXPECT_TRUE(group->interactable);

  anim->skipCloseAnim = true;  // nothing animates: the flag is left alone
  // Set to false by hand, so a skipped close that switched input back on would be caught.
  group->interactable = false;
  anim->PlayAnim(GraphicState::Hidden, Count());
  EXPECT_FALSE(group->interactable);
}

}  // namespace
