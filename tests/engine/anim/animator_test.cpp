/*
 * Exercises a component's table of named parameters, each stored with one type and reachable by
 * name or by the hash of that name. The tests go from the hash itself to creation on first set,
 * triggers, refused type changes, and defaults authored on a prototype. They share one fixture
 * with a fresh runtime and one object carrying the component. Tests that expect errors read them
 * through a log capture, so the capture has to exist before the call that logs.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/register_anim_types.h"
#include "engine/assets/instantiate.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/log_capture.h"

namespace {

using engine::Animator;
using engine::AnimatorParameterType;

// Members are built in declaration order, so the runtime exists before the object is created and
// is destroyed after the pointer to it is gone.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderr(false); }
  // The stderr switch is static and outlives the fixture, so it is turned back on for whatever
  // test runs next.
  void TearDown() override { engine::Log::SetStderr(true); }

  engine::Runtime rt;
  Animator* animator = engine::SceneObject::Create("Rider")->AddComponent<Animator>();
};

// The static_assert also proves the hash can be computed at compile time. Hashes are unsigned
// 32-bit values kept as int, so those above 2147483647 come out negative: 2166136261 becomes
// -2128831035.
TEST(AnimatorHash, IsFnv1aAndSeparatesTheRiderParameterNames) {
  static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u));
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xE40C292Cu));
  std::set<int> seen;
  // The last name differs from the first only in case, so the hash must not fold case. A collision
  // makes insert return false, and the failing name is printed.
  for (const char* name : {"MoveSpeed", "ChangeState", "Angle", "State", "VehicleType", "Grounded", "Action",
                           "ActionType", "JumpType", "movespeed"}) {
    EXPECT_TRUE(seen.insert(Animator::StringToHash(name)).second) << name;
  }
}

TEST_F(AnimatorTest, ParametersAreCreatedOnFirstSetAndKeepTheirValues) {
  const int speed = Animator::StringToHash("MoveSpeed");
  const int state = Animator::StringToHash("State");
  const int grounded = Animator::StringToHash("IsGrounded");
  EXPECT_FALSE(animator->HasParameter(speed));
  EXPECT_EQ(animator->GetFloat(speed), 0.0f);

  animator->SetFloat(speed, 0.5f);
  animator->SetInteger(state, 2);
  animator->SetBool(grounded, true);
  EXPECT_EQ(animator->GetFloat(speed), 0.5f);
  EXPECT_EQ(animator->GetInteger(state), 2);
  EXPECT_TRUE(animator->GetBool(grounded));
  EXPECT_EQ(animator->Find(state)->type, AnimatorParameterType::Int);
  // By name and by hash are the same parameter.
  animator->SetFloat("MoveSpeed", 0.75f);
  EXPECT_EQ(animator->GetFloat(speed), 0.75f);
  // The parameter was first made from its hash alone; the later set by name supplied the text.
  EXPECT_EQ(animator->Find(speed)->name, "MoveSpeed");
  // Three hashes were set, so a fourth entry would mean the set by name had made a duplicate.
  EXPECT_EQ(animator->all().size(), 3u);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedOrReset) {
  const int action = Animator::StringToHash("Action");
  EXPECT_FALSE(animator->ConsumeTrigger(action));
  animator->SetTrigger(action);
  animator->SetTrigger(action);  // a second fire before anyone looked is still one
  EXPECT_TRUE(animator->IsTriggerSet(action));
  EXPECT_TRUE(animator->GetBool(action));
  EXPECT_TRUE(animator->ConsumeTrigger(action));
  EXPECT_FALSE(animator->ConsumeTrigger(action));
  EXPECT_FALSE(animator->IsTriggerSet(action));

  animator->SetTrigger(action);
  animator->ResetTrigger(action);
  EXPECT_FALSE(animator->ConsumeTrigger(action));
}

TEST_F(AnimatorTest, SettingAsAnotherTypeIsRefusedWithOneErrorNamingTheParameter) {
  testing_support::LogCapture log;
  animator->SetFloat("Angle", 0.3f);
  const int angle = Animator::StringToHash("Angle");
  animator->SetInteger(angle, 4);
  animator->SetTrigger(angle);
  EXPECT_TRUE(log.HasError({"Rider", "\"Angle\"", "Float", "Int"}));
  EXPECT_FALSE(log.HasError({"Trigger"}));  // reported once, not on every frame
  EXPECT_EQ(animator->GetFloat(angle), 0.3f);
  // The refused 4 is not stored; reading a Float parameter as an integer gives 0.
  EXPECT_EQ(animator->GetInteger(angle), 0);
  EXPECT_FALSE(animator->IsTriggerSet(angle));
}

TEST_F(AnimatorTest, SettingExistingParametersDoesNotGrowTheTable) {
  for (const char* name : {"A", "B", "C", "D"}) animator->SetFloat(name, 0);
  // The address of the table's storage stands in for allocation: if a set on an existing parameter
  // made the vector reallocate, this pointer would change.
  const auto* before = animator->all().data();
  for (int frame = 0; frame < 100; ++frame) {
    animator->SetFloat(Animator::StringToHash("C"), static_cast<float>(frame));
    animator->SetFloat("A", 1.0f);
  }
  EXPECT_EQ(animator->all().data(), before);
  EXPECT_EQ(animator->GetFloat(Animator::StringToHash("C")), 99.0f);
}

TEST_F(AnimatorTest, AuthoredParametersStartAtTheirDefaultsInEveryCopy) {
  engine::RegisterAnimTypes();
  auto proto = engine::SceneObject::CreatePrototype("Model");
  auto* authored = proto->AddComponent<Animator>();
  // Each entry is name, type, then the float, integer and bool defaults, of which the type picks
  // one. The trigger is given true on purpose, to show that it is ignored.
  authored->parameters = {{"Grounded", AnimatorParameterType::Float, 1.0f, 0, false},
                          {"State", AnimatorParameterType::Int, 0, 2, false},
                          {"Visible", AnimatorParameterType::Bool, 0, 0, true},
                          {"Action", AnimatorParameterType::Trigger, 0, 0, true}};
  Animator* copy = engine::Instantiate(*authored);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetFloat("Grounded"), 1.0f);
  EXPECT_EQ(copy->GetInteger("State"), 2);
  EXPECT_TRUE(copy->GetBool("Visible"));
  EXPECT_FALSE(copy->IsTriggerSet("Action"));  // a trigger never starts set
  EXPECT_EQ(copy->Find(Animator::StringToHash("Action"))->type, AnimatorParameterType::Trigger);

  testing_support::LogCapture log;
  auto* twice = engine::SceneObject::Create("Twice")->AddComponent<Animator>();
  twice->parameters = {{"Angle", AnimatorParameterType::Float, 0.5f, 0, false},
                       {"Angle", AnimatorParameterType::Int, 0, 3, false}};
  // The list was filled after the component was added and still takes effect. Of two entries with
  // one name the first wins, so this is the Float 0.5 and not the Int 3.
  EXPECT_EQ(twice->GetFloat("Angle"), 0.5f);
  EXPECT_TRUE(log.HasError({"Twice", "\"Angle\"", "twice"}));
}

}  // namespace
