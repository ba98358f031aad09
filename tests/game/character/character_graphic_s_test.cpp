/*
 * Tests how CharacterGraphicS shows a skin's model with a vehicle under it, both made from
 * templates and parked in pools named after the template path. A change of skin or vehicle parks
 * the old model and carries over what still applies: the chosen vehicle, the target move speed and
 * the settings the vehicle gives the rider's animator. The graphic itself remembers the vehicle
 * record, so a vehicle may be chosen before any skin. A record that can't be used is logged and
 * leaves the current model, vehicle and height as they were.
 */
#include "game/character/character_graphic_s.h"

#include <memory>
#include <vector>

#include "character_fixture.h"
#include "engine/assets/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/character/bike_model_s.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_model_s.h"

namespace {

using engine::Vector3;

class GraphicTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    auto* root = engine::SceneObject::Create("Player");
    parent = &engine::SceneObject::Create("CharacterParent", root)->transform();
    graphic = root->AddComponent<CharacterGraphicS>();
    // Set explicitly here; without it the component puts the model under its own transform, as the
    // last test shows.
    graphic->characterParent = parent;
  }
  // Dereferences the character unchecked, so it may be called only once a model is in place.
  CharacterAnimatorB* Rider() const { return graphic->Character()->Animator(); }

  engine::Transform* parent = nullptr;
  CharacterGraphicS* graphic = nullptr;
};

TEST_F(GraphicTest, ChangeModelSpawnsTheSkinUnderTheCharacterParent) {
  EXPECT_EQ(graphic->Character(), nullptr);
  graphic->ChangeModel(Skin("arctic_scout"));
  CharacterModelS* model = graphic->Character();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform().parent(), parent);
  EXPECT_EQ(model->transform().localPosition(), Vector3::Zero());
  EXPECT_EQ(model->transform().localScale(), Vector3::One());
  EXPECT_EQ(model->PoolName(), "Models/Skins/arctic_scout");
  ASSERT_NE(model->Animator(), nullptr);
  EXPECT_EQ(model->Animator()->sceneObject().GetComponent<CharacterModelS>(), model);
  EXPECT_EQ(model->Vehicle(), nullptr);  // no vehicle chosen yet
  EXPECT_TRUE(log.Empty());
}

TEST_F(GraphicTest, ChangingTheSkinWhileRidingKeepsTheVehicleAndTheMoveSpeed) {
  graphic->ChangeModel(Skin("arctic_scout"));
  graphic->ChangeVehicle(Vehicle("trail_bike"));
  graphic->SetMoveSpeed(1);
  Frames(10);
  // These pointers stay usable after the change below, because a replaced model is parked in its
  // pool and not destroyed.
  CharacterModelS* first = graphic->Character();
  BikeModelS* firstBike = first->Vehicle();
  ASSERT_NE(firstBike, nullptr);

  graphic->ChangeModel(Skin("cyber_punk"));
  CharacterModelS* second = graphic->Character();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_TRUE(first->IsInPool());
  EXPECT_EQ(Rider()->targetMoveSpeed, 1.0f);
  BikeModelS* bike = second->Vehicle();
  ASSERT_NE(bike, nullptr);
  EXPECT_EQ(bike->PoolName(), "Models/Vehicles/trail_bike");
  // The parked rider's vehicle went back to its own pool with him, so no new one was made.
  EXPECT_EQ(bike, firstBike);
  EXPECT_EQ(first->Vehicle(), nullptr);
  EXPECT_EQ(bike->transform().parent(), second->vehicleParent.Get());
  // The second rider has an animator of his own, so the vehicle's jump exceptions and boost flag
  // have to be handed over again with the new skin.
  EXPECT_EQ(Rider()->exceptJumpTypes, bike->ExceptJumpTypes);
  EXPECT_EQ(Rider()->NeedBoost, bike->NeedBoost);
  // The height is set on the parent, while the model itself sits at local zero, so a new skin does
  // not lose it.
  EXPECT_FLOAT_EQ(parent->localPosition().y, 1.2f);
  // A sixth of a second: at the animator's 5 per second, even a speed that starts from zero gets
  // past half of its target.
  Frames(10);
  EXPECT_GT(Rider()->moveSpeed, 0.5f);

  // Back to the first skin: the parked model comes back out of the pool, riding the same vehicle.
  graphic->ChangeModel(Skin("arctic_scout"));
  EXPECT_EQ(graphic->Character(), first);
  ASSERT_NE(first->Vehicle(), nullptr);
  EXPECT_EQ(first->Vehicle()->PoolName(), "Models/Vehicles/trail_bike");
  EXPECT_TRUE(log.Empty());
}

TEST_F(GraphicTest, ChangeVehicleRecyclesTheOldModelAndTakesTheNewOnesSettings) {
  // Chosen before any skin: the height and the record wait for the model.
  graphic->ChangeVehicle(Vehicle("city_bike"));
  EXPECT_FLOAT_EQ(parent->localPosition().y, 1.1f);
  graphic->ChangeModel(Skin("neon_ninja"));
  BikeModelS* city = graphic->Character()->Vehicle();
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->VehicleType, VehicleType::Bike);
  EXPECT_TRUE(Rider()->NeedBoost);

  graphic->ChangeVehicle(Vehicle("hover_board"));
  BikeModelS* hover = graphic->Character()->Vehicle();
  ASSERT_NE(hover, nullptr);
  EXPECT_TRUE(city->IsInPool());
  EXPECT_EQ(hover->VehicleType, VehicleType::Hover);
  EXPECT_EQ(graphic->currentVehicle.Get(), Vehicle("hover_board"));
  EXPECT_FLOAT_EQ(parent->localPosition().y, 0.9f);
  // The city bike had set this flag to true, so false shows that each vehicle overwrites what the
  // previous one left.
  EXPECT_FALSE(Rider()->NeedBoost);
  EXPECT_TRUE(Rider()->exceptJumpTypes.empty());
  EXPECT_TRUE(log.Empty());
}

TEST_F(GraphicTest, RecordsWithoutAUsableTemplateAreLoggedAndChangeNothing) {
  graphic->ChangeModel(Skin("arctic_scout"));
  graphic->ChangeVehicle(Vehicle("city_bike"));
  CharacterModelS* model = graphic->Character();
  BikeModelS* bike = model->Vehicle();

  // Four hand-made records, each failing in its own way: no template, a vehicle template in a
  // skin, a skin template in a vehicle, and a path that does not load. The unique_ptrs keep them
  // alive to the end of the test.
  auto noTemplate = std::make_unique<SkinDataS>();
  noTemplate->ID = "ghost";
  auto vehicleAsSkin = std::make_unique<SkinDataS>();
  vehicleAsSkin->ID = "bike_skin";
  vehicleAsSkin->ModelTemplate = engine::AssetRef<engine::SceneObject>("Models/Vehicles/city_bike");
  auto skinAsVehicle = std::make_unique<VehicleDataS>();
  skinAsVehicle->ID = "rider_bike";
  // A height that would show: the parent still at 1.1 at the end proves that it isn't applied
  // before the template has been accepted.
  skinAsVehicle->CharacterHeight = 3;
  skinAsVehicle->ModelTemplate = engine::AssetRef<engine::SceneObject>("Models/Skins/arctic_scout");
  auto missing = std::make_unique<VehicleDataS>();
  missing->ID = "lost_bike";
  missing->ModelTemplate = engine::AssetRef<engine::SceneObject>("Models/Vehicles/nowhere");

  graphic->ChangeModel(noTemplate.get());
  EXPECT_TRUE(log.HasError({"CharacterGraphicS.ChangeModel", "\"ghost\"", "no ModelTemplate"}));
  graphic->ChangeModel(vehicleAsSkin.get());
  EXPECT_TRUE(log.HasError({"\"bike_skin\"", "Models/Vehicles/city_bike", "no CharacterModelS"}));
  graphic->ChangeVehicle(skinAsVehicle.get());
  EXPECT_TRUE(log.HasError({"CharacterGraphicS.ChangeVehicle", "\"rider_bike\"", "no BikeModelS"}));
  graphic->ChangeVehicle(missing.get());
  EXPECT_TRUE(log.HasError({"\"lost_bike\"", "Models/Vehicles/nowhere", "cannot be loaded"}));
  // Goes straight to the model, past the graphic, so the model has to make the check itself and
  // report it under its own name.
  model->ChangeVehicle(skinAsVehicle.get());
  EXPECT_TRUE(log.HasError({"CharacterModelS.ChangeVehicle", "\"rider_bike\""}));
  graphic->ChangeModel(nullptr);
  graphic->ChangeVehicle(nullptr);
  EXPECT_TRUE(log.HasError({"ChangeModel", "no skin given"}));
  EXPECT_TRUE(log.HasError({"ChangeVehicle", "no vehicle given"}));

  // After seven refused calls the same model, bike, record and height are in place, so nothing is
  // parked until its replacement is known to be usable.
  EXPECT_EQ(graphic->Character(), model);
  EXPECT_EQ(model->Vehicle(), bike);
  EXPECT_FALSE(bike->IsInPool());
  EXPECT_EQ(graphic->currentVehicle.Get(), Vehicle("city_bike"));
  EXPECT_FLOAT_EQ(parent->localPosition().y, 1.1f);
}

TEST_F(GraphicTest, AModelAlreadyAmongTheChildrenIsTheCharacterAndIsReplacedLikeAnyOther) {
  auto* root = engine::SceneObject::Create("Preview");
  const engine::SceneObject* tmpl = Skin("sky_pirate")->ModelTemplate.Get();
  ASSERT_NE(tmpl, nullptr);
  // Made directly from the template and placed under the root before the component exists, so the
  // component has to find it among the children. It is still parked in a pool once it is replaced.
  engine::SceneObject* authored = engine::Instantiate(*tmpl, root);
  auto* preview = root->AddComponent<CharacterGraphicS>();
  CharacterModelS* found = authored->GetComponent<CharacterModelS>();
  EXPECT_EQ(preview->Character(), found);

  preview->SetMoveSpeed(1);
  EXPECT_EQ(found->Animator()->targetMoveSpeed, 1.0f);
  preview->ChangeModel(Skin("lava_knight"));
  EXPECT_TRUE(found->IsInPool());
  EXPECT_EQ(preview->Character()->transform().parent(), &root->transform());  // no characterParent: its own
  EXPECT_EQ(preview->Character()->Animator()->targetMoveSpeed, 1.0f);
}

}  // namespace
