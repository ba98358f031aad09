// Every authored model template loads with the components the rider code relies on, every skin and
// vehicle record points at its own, and every skin rides every vehicle without an error.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "character_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/character/bike_model_s.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_graphic_s.h"
#include "game/character/character_model_s.h"
#include "kodo/common/animation_event_trigger.h"

namespace {

namespace fs = std::filesystem;
using A = CharacterAnimatorB;

// Resource paths of the JSON files in one asset folder, e.g. "Models/Skins/arctic_scout".
std::vector<std::string> PathsIn(const std::string& folder) {
  // The extension is dropped because resource paths are given without one, and the folder stays
  // relative to the resource root. Directory iteration has no fixed order, so the list is sorted
  // to make each run visit the assets in the same sequence. A folder that does not exist makes the
  // iterator throw, which fails the calling test.
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(fs::path(engine::Resources::root()) / folder)) {
    if (entry.path().extension() == ".json") out.push_back(folder + "/" + entry.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

using ModelTemplatesTest = CharacterTest;

// Each skin must carry the same set of components and animator parameters, since the rider code
// addresses them by hash whichever skin is worn. The folder is scanned, so a newly added skin is
// covered without touching the test.
TEST_F(ModelTemplatesTest, SkinTemplatesHoldTheRiderAndItsAnimatorContract) {
  const std::vector<std::string> skins = PathsIn("Models/Skins");
  ASSERT_FALSE(skins.empty());
  // The type matters as much as the hash: grounded is a Float here, for example, so a skin that
  // declares it as an Int fails even though the lookup succeeds.
  const std::pair<int, engine::AnimatorParameterType> expected[] = {
      {A::hashMoveSpeed, engine::AnimatorParameterType::Float},
      {A::hashAngle, engine::AnimatorParameterType::Float},
      {A::hashGrounded, engine::AnimatorParameterType::Float},
      {A::hashState, engine::AnimatorParameterType::Int},
      {A::hashVehicleType, engine::AnimatorParameterType::Int},
      {A::hashActionType, engine::AnimatorParameterType::Int},
      {A::hashJumpType, engine::AnimatorParameterType::Int},
      {A::hashChangeState, engine::AnimatorParameterType::Trigger},
      {A::hashAction, engine::AnimatorParameterType::Trigger},
  };
  // A failed ASSERT leaves the whole test, so skins after a broken one are not examined. The
  // EXPECT checks let the loop go on and report several faults at once.
  for (const std::string& path : skins) {
    SCOPED_TRACE(path);
    const engine::SceneObject* root = rt.resources().LoadTemplate(path);
    ASSERT_NE(root, nullptr);
    const auto* model = root->GetComponent<CharacterModelS>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->PoolName(), path);  // one queue per skin
    ASSERT_NE(model->Animator(), nullptr);
    // Compared by address: the rider's animator has to sit on the root object itself, not on one
    // of its children.
    EXPECT_EQ(&model->Animator()->sceneObject(), root);
    EXPECT_NE(root->GetComponent<KodoExtension::AnimationEventTrigger>(), nullptr);
    const auto* animator = root->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const auto& [hash, type] : expected) {
      const engine::Animator::Parameter* p = animator->Find(hash);
      ASSERT_NE(p, nullptr) << hash;
      EXPECT_EQ(p->type, type) << p->name;
    }
    ASSERT_NE(model->vehicleParent.Get(), nullptr);
    EXPECT_EQ(model->vehicleParent->sceneObject().name(), "VehicleParent");
    // A slash steps down one level, so the head and both hands must be direct children of Body.
    for (const char* bone : {"Body", "Body/Head", "Body/LeftHand", "Body/RightHand"}) {
      EXPECT_NE(root->transform().Find(bone), nullptr) << bone;
    }
  }
}

TEST_F(ModelTemplatesTest, VehicleTemplatesHaveThePartsOfTheirKind) {
  struct Parts {
    std::size_t wheels;
    bool pedal;
  };
  const std::vector<std::string> vehicles = PathsIn("Models/Vehicles");
  ASSERT_FALSE(vehicles.empty());
  for (const std::string& path : vehicles) {
    SCOPED_TRACE(path);
    const engine::SceneObject* root = rt.resources().LoadTemplate(path);
    ASSERT_NE(root, nullptr);
    const auto* bike = root->GetComponent<BikeModelS>();
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->PoolName(), path);
    // The expected parts follow from the vehicle type stored in the template. A Bike needs two
    // wheels and a pedal, a Hover has neither, and whatever remains is held to one wheel without a
    // pedal.
    const Parts parts = bike->VehicleType == VehicleType::Bike    ? Parts{2, true}
                        : bike->VehicleType == VehicleType::Hover ? Parts{0, false}
                                                                  : Parts{1, false};
    EXPECT_EQ(bike->wheels.size(), parts.wheels);
    EXPECT_EQ(static_cast<bool>(bike->pedal), parts.pedal);
    EXPECT_FALSE(bike->rotators.empty());
    // The size check above also counts entries that refer to nothing, so each reference is tested
    // on its own.
    for (const auto& w : bike->wheels) EXPECT_TRUE(w);
    for (const auto& r : bike->rotators) EXPECT_TRUE(r);
    // Every animated part below the root is listed, so none is left without a controller.
    std::vector<BikePart*> all;
    root->GetComponentsInChildren<BikePart>(all, true);
    // A bike with two wheels, one pedal and three rotators must have exactly 2 + 3 + 1 = 6 parts
    // in its hierarchy. A seventh would be a part that the model does not list.
    EXPECT_EQ(all.size(), bike->wheels.size() + bike->rotators.size() + (parts.pedal ? 1 : 0));
  }
}

// The path in a record is tied to its ID, so a record with ID arctic_scout must name
// Models/Skins/arctic_scout. Renaming one without the other fails here.
TEST_F(ModelTemplatesTest, EachRecordPointsAtATemplateThatMatchesIt) {
  for (const std::string& path : PathsIn("Datas/Skins")) {
    SkinDataS* skin = rt.resources().Load<SkinDataS>(path);
    ASSERT_NE(skin, nullptr) << path;
    EXPECT_EQ(skin->ModelTemplate.path(), "Models/Skins/" + skin->ID);
    ASSERT_NE(skin->ModelTemplate.Get(), nullptr) << path;
  }
  for (const std::string& path : PathsIn("Datas/Boards")) {
    SCOPED_TRACE(path);
    VehicleDataS* record = rt.resources().Load<VehicleDataS>(path);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ModelTemplate.path(), "Models/Vehicles/" + record->ID);
    ASSERT_NE(record->ModelTemplate.Get(), nullptr);
    const auto* bike = record->ModelTemplate->GetComponent<BikeModelS>();
    ASSERT_NE(bike, nullptr);
    // Type and character height are stored both in the record and in the template, so a change to
    // one has to be repeated in the other.
    EXPECT_EQ(bike->VehicleType, record->VehicleType);
    EXPECT_FLOAT_EQ(bike->CharacterHeight, record->CharacterHeight);
    if (bike->VehicleType == VehicleType::Hover) {
      EXPECT_FALSE(bike->NeedBoost);  // floats off without a push
    }
  }
}

// One graphic object goes through all the pairings, so this also covers swapping a skin or vehicle
// on a rider that is already set up, not only the first assembly.
TEST_F(ModelTemplatesTest, EverySkinRidesEveryVehicleWithoutAnError) {
  auto* root = engine::SceneObject::Create("Player");
  auto* graphic = root->AddComponent<CharacterGraphicS>();
  for (const std::string& skin : PathsIn("Datas/Skins")) {
    graphic->ChangeModel(rt.resources().Load<SkinDataS>(skin));
    for (const std::string& vehicle : PathsIn("Datas/Boards")) {
      graphic->ChangeVehicle(rt.resources().Load<VehicleDataS>(vehicle));
      graphic->SetMoveSpeed(1);
      // Fetched again for each pairing, because the character shown depends on the skin chosen in
      // the outer loop.
      CharacterAnimatorB* rider = graphic->Character()->Animator();
      rider->DoAction(ActionType::Jump);
      rider->DoBoost();
      // The rider goes to Die and back to Drive before any frame runs, so the three frames below
      // start from a driving state with a jump and a boost already requested.
      rider->ChangeState(AnimationState::Die);
      rider->ChangeState(AnimationState::Drive);
      BikeModelS* bike = graphic->Character()->Vehicle();
      ASSERT_NE(bike, nullptr) << skin << " on " << vehicle;
      bike->IsMoving = true;
      bike->SpeedPercent = 1;
      bike->AngleWeight = 0.5f;
      Frames(3);
    }
  }
  // Checked once after all pairings, so a problem logged by any of them fails the test. The
  // failure text does not name the pairing.
  EXPECT_FALSE(log.Has(engine::LogLevel::Warning, {""})) << "a template or record logged a problem";
}

}  // namespace
