// The opponents bound to the game: areas follow the loaded world, the player's profile follows the
// stored progress and name, bots wear the catalogues' skins and vehicles dealt like cards, and a bot
// leans by the signed angle of its turn. Bots are heard where they ride, near the listener only.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "engine/store/memory_settings_store.h"
#include "game/bot/skater_bot.h"
#include "game/bot/skater_bot_manager.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/skin_data.h"
#include "game/datas/stage/list_world_data.h"
#include "game/datas/stage/stage_data.h"
#include "game/datas/stage/world_data.h"
#include "game/datas/vehicle_data.h"
#include "game/install.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"
#include "kodo/audio/audio_item.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/pool/pool_objects.h"
#include "npbot/area/parkour_area.h"
#include "npbot/area/parkour_area_manager.h"
#include "npbot/bot/agent_controller.h"
#include "npbot/bot/bot_boost_speed.h"
#include "npbot/manager/parkour_bot_manager.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own runtime, an in-memory settings store and a sink that gathers error lines.
// MakeScene sets up managers and catalogues only; a test that needs a world adds the stage manager
// afterwards and waits for Loaded().
class SkaterBotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    // Set before the runtime is built, so settings read from then on come from this test's store.
    engine::SettingsStore::SetCurrent(&store_);
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      // This scene has no rider for the stage manager to place.
      if (level == engine::LogLevel::Error && line.find("GameplayManagerS") == std::string_view::npos)
        errors_.emplace_back(line);
    });
    rt_ = std::make_unique<engine::Runtime>();
  }
  void TearDown() override {
    // The runtime goes first, while the sink and the settings store are still in place for
    // anything it logs or saves on the way out. The sink captures this, so it has to be removed
    // before the fixture is destroyed.
    rt_.reset();
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  // The scene's bot managers with three bots kept present, and the catalogues loaded.
  void MakeScene() {
    data_ = SceneObject::Create("DataManager")->AddComponent<DataManagerS>();
    SceneObject* holder = SceneObject::Create("Bots");
    areas_ = holder->AddComponent<NPBot::ParkourAreaManager>();
    bots_ = holder->AddComponent<NPBot::ParkourBotManager>();
    bots_->nameDatas = engine::AssetRef<NPBot::NameDatas>("Datas/Bots/NameDatas");
    bots_->botTemplate = engine::AssetRef<NPBot::ParkourBot>("Prefabs/Bots/SkaterBot");
    // With the minimum and the maximum both 3 the target does not vary, so tests can wait for a
    // count of exactly three bots.
    bots_->minBotNum = 3;
    bots_->maxBotNum = 3;
    bots_->startConfigs = {{0, 2, 0}};
    skaters_ = holder->AddComponent<SkaterBotManager>();
    ASSERT_TRUE(FramesUntil([&] { return data_->IsLoaded(); }, 600));
  }
  // Steps the runtime until done() holds or limit frames have run. The condition is tested before
  // each frame, so one that already holds costs no frame, and once more at the end, so one met by
  // the last frame still counts. A condition that is always false simply runs limit frames.
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) {
      // Pending reads are finished before the frame, so the limits can be counted in frames
      // without depending on how fast the disk is.
      rt_->resources().FinishReadsInFlight();
      rt_->Frame(kFrame);
    }
    return done();
  }
  // Both flags are needed: not loading alone could also be true before the first load has begun.
  bool Loaded() const { return stages_ && stages_->IsInitilized() && !stages_->IsLoadingWorld(); }

  engine::MemorySettingsStore store_;
  std::vector<std::string> errors_;
  int sink_ = 0;
  // The raw pointers below lead to components in this runtime's scene. The fixture does not own
  // them, and they are not valid once TearDown resets the runtime.
  std::unique_ptr<engine::Runtime> rt_;
  DataManagerS* data_ = nullptr;
  StageManagerS* stages_ = nullptr;
  NPBot::ParkourAreaManager* areas_ = nullptr;
  NPBot::ParkourBotManager* bots_ = nullptr;
  SkaterBotManager* skaters_ = nullptr;
};

// Stage indices run on from one world to the next. The first world has six stages, 0 to 5, so
// after the change the first area index is 6 and the bots' stages lie between 6 and 11.
TEST_F(SkaterBotsTest, AreasAndBotsFollowTheLoadedWorldAndTheProgress) {
  MakeScene();
  stages_ = SceneObject::Create("StageManager")->AddComponent<StageManagerS>();
  ASSERT_TRUE(FramesUntil([&] { return Loaded(); }, 2000));
  EXPECT_EQ(areas_->TotalArea(), 6);
  EXPECT_EQ(areas_->FirstAreaIndex, 0);
  // The bots may appear a few frames after the areas, hence a short wait instead of a direct
  // check.
  ASSERT_TRUE(FramesUntil([&] { return bots_->createdBots().size() == 3; }, 10));

  // A checkpoint that unlocks the fourth stage moves the player's profile there.
  StageDataS* fourth = data_->Worlds()->Datas()[0]->Datas()[3];
  // The stage is marked unlocked before the event is raised, so a listener that reads the progress
  // already finds it. Indices start at 0, which makes the fourth stage 3 in the profile.
  fourth->SetIsUnlocked(true);
  CheckPointS::OnUnlockStage.Invoke(fourth);
  ASSERT_NE(skaters_->playerProfile, nullptr);
  EXPECT_EQ(skaters_->playerProfile->Stage(), 3);
  DataManagerS::SetUserName("Kai");
  EXPECT_EQ(skaters_->playerProfile->Name, "Kai");

  // The next world: bots and areas go as the load starts and come back with its stages.
  stages_->Go("canyon_run_1");
  // Go only asks for the world, and the load may begin some frames later. The wait stops on the
  // first frame that reports loading, so the checks below see the gap between the two worlds.
  ASSERT_TRUE(FramesUntil([&] { return stages_->IsLoadingWorld(); }, 5));
  EXPECT_FALSE(bots_->IsOn);
  EXPECT_TRUE(bots_->createdBots().empty());
  EXPECT_EQ(areas_->TotalArea(), 0);
  ASSERT_TRUE(FramesUntil([&] { return !stages_->IsLoadingWorld(); }, 2000));
  EXPECT_EQ(areas_->TotalArea(), 6);
  EXPECT_EQ(areas_->FirstAreaIndex, 6);
  ASSERT_TRUE(FramesUntil([&] { return bots_->createdBots().size() == 3; }, 10));
  for (const auto& bot : bots_->createdBots()) {
    ASSERT_NE(bot.Get(), nullptr);
    EXPECT_GE(bot->Profile.Stage(), 6);
    EXPECT_LE(bot->Profile.Stage(), 11);
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A stage whose surface is gone from the mesh (it could not be built) gets no bots; the others keep theirs.
TEST_F(SkaterBotsTest, AStageOffTheMeshIsSkippedByTheBots) {
  // The world is loaded in full first, then one stage loses its surfaces and the mesh is rebuilt.
  // Raising the world events by hand makes the areas set themselves up against the changed mesh; a
  // real reload would bring the surfaces back.
  MakeScene();
  stages_ = SceneObject::Create("StageManager")->AddComponent<StageManagerS>();
  ASSERT_TRUE(FramesUntil([&] { return Loaded(); }, 2000));
  SceneObject* second = stages_->currentWorld()->stages[1]->DynamicMap();
  ASSERT_NE(second, nullptr);
  std::vector<engine::NavMeshSurface*> surfaces;
  second->GetComponentsInChildren<engine::NavMeshSurface>(surfaces, true);
  ASSERT_FALSE(surfaces.empty());
  for (engine::NavMeshSurface* s : surfaces) SceneObject::Destroy(s);
  // Destroyed components leave the scene as the frame runs, so this frame has to come before the
  // rebuild for the mesh to lose them.
  rt_->Frame(kFrame);
  ASSERT_TRUE(engine::NavigationWorld::Of(*rt_).Rebuild().built);
  // Cleared here so that the count of exactly one error below covers only the area setup that
  // follows.
  errors_.clear();
  // Start comes before complete, as in a real load: the first drops the old areas, the second
  // creates them again from the world data.
  StageManagerS::OnLoadWorldStart.Invoke();
  StageManagerS::OnLoadWorldComplete.Invoke(stages_->currentWorldData());
  ASSERT_EQ(areas_->TotalArea(), 6);
  // The skipped stage, index 1, keeps its place in the list. The total stays 6 and the later areas
  // keep their indices.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(areas_->Areas()[i]->Skip, i == 1) << "stage " << i;
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Neon City 2 Dynamic"), std::string::npos) << errors_[0];
  EXPECT_TRUE(bots_->IsOn);
}

// Bots meet nothing but their own pads: a pad on the bots' pad layer boosts a bot that rides into it.
TEST_F(SkaterBotsTest, ABotPadBoostsABotOnTheLayerItsBodyMeets) {
  MakeScene();
  const NPBot::ParkourBot* prototype = engine::AssetRef<NPBot::ParkourBot>("Prefabs/Bots/SkaterBot").Get();
  ASSERT_NE(prototype, nullptr);
  // The bot is taken straight from the pool and not through the bot manager, so this test needs
  // neither a world nor areas.
  NPBot::ParkourBot* bot = KodoExtension::PoolObjects::Ins()->Spawn(prototype);
  ASSERT_NE(bot, nullptr);
  NPBot::AgentController* controller = bot->controller.Get();
  ASSERT_NE(controller, nullptr);
  controller->SetSpeed(10);
  SceneObject* pad = SceneObject::Create("Bot Pad");
  pad->SetLayer(SkaterBotManager::kBotPadLayer);
  pad->transform().SetPosition({0, 0, 20});
  auto* volume = pad->AddComponent<engine::BoxCollider>();
  volume->isTrigger = true;
  volume->size = {3, 2, 3};
  pad->AddComponent<NPBot::BotBoostSpeed>();
  // The condition never holds, so exactly three frames run. They show that the pad changes nothing
  // while the bot is away from it, and the top speed is still the 10 set above.
  FramesUntil([] { return false; }, 3);
  EXPECT_FLOAT_EQ(controller->MaxSpeed(), 10);
  bot->transform().SetPosition({0, 0, 20});
  FramesUntil([] { return false; }, 3);
  // The pad adds the controller's whole maxBoostSpeed on top of the base speed of 10.
  EXPECT_FLOAT_EQ(controller->MaxSpeed(), 10 + controller->maxBoostSpeed);
}

TEST_F(SkaterBotsTest, BotsAreHeardWhereTheyRideAndGiveTheirPlayersBackWhenTheyLeave) {
  using KodoExtension::Audio::AudioItem;
  ASSERT_TRUE(engine::AudioSystem::Open(engine::AudioOutput::Loopback));
  auto* audio = SceneObject::Create("Audio")->AddComponent<KodoExtension::Audio::AudioManager>();
  engine::Transform& ears = SceneObject::Create("Camera")->AddComponent<engine::AudioListener>()->transform();
  MakeScene();
  stages_ = SceneObject::Create("StageManager")->AddComponent<StageManagerS>();
  ASSERT_TRUE(FramesUntil([&] { return Loaded(); }, 2000));
  ASSERT_TRUE(FramesUntil([&] { return bots_->createdBots().size() == 3; }, 10));

  // Looks the bot up again on each call, because the list is emptied and refilled when the world
  // changes. The cast gives null for a bot of another type, which the loop below checks before
  // using it.
  auto skater = [&](std::size_t i) { return dynamic_cast<SkaterBot*>(bots_->createdBots()[i].Get()); };
  std::set<AudioItem*> held;
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_NE(skater(i), nullptr);
    AudioItem* item = skater(i)->RideItem();
    ASSERT_NE(item, nullptr);
    held.insert(item);
    engine::AudioSource* s = item->Source();
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->path(), "Audio/cycling_loop");
    EXPECT_TRUE(s->loop);
    // The sound is fully positional and falls off in a straight line up to 40 units. That is why
    // the listener is later held 2 units from the bot to hear it, and moved 500 away to lose it.
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_EQ(s->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_EQ(s->maxDistance, 40.0f);
  }
  // A set keeps one entry per item, so a size of 3 proves that no two bots share a player.
  EXPECT_EQ(held.size(), 3u);

  // Beside a riding bot its hum plays from where it is, quieter than the player's; far off it pauses.
  SkaterBot* near = skater(0);
  engine::AudioSource* hum = near->RideItem()->Source();
  auto follow = [&] { ears.SetPosition(near->transform().position() + Vector3{0, 2, 0}); };
  // The condition itself moves the listener before every frame, since the bot rides on while the
  // test waits for its hum to start.
  ASSERT_TRUE(FramesUntil(
      [&] {
        follow();
        return hum->isPlaying();
      },
      600));
  EXPECT_LT((near->RideItem()->transform().position() - near->transform().position()).Magnitude(), 1.0f);
  EXPECT_GE(hum->pitch, 0.8f);
  EXPECT_LE(hum->pitch, 1.35f);
  EXPECT_GT(hum->volume, 0.0f);
  EXPECT_LE(hum->volume, 0.5f);
  // Jumps and landings are heard near the bot, not from afar.
  int played = audio->sfxPlayed();
  near->controller->OnStartJump.Invoke(0.0f);
  EXPECT_EQ(audio->sfxPlayed(), played + 1);
  // rfind with position 0 looks for a match at the start only, so this is a prefix test and
  // accepts any of the jump clips.
  EXPECT_EQ(audio->lastSfx().rfind("Audio/jump_", 0), 0u) << audio->lastSfx();
  near->controller->OnFinishJump.Invoke();
  EXPECT_EQ(audio->lastSfx().rfind("Audio/land_", 0), 0u) << audio->lastSfx();
  ears.SetPosition(near->transform().position() + Vector3{0, 500, 0});
  rt_->Frame(kFrame);
  // The items are still held here, only their sources have stopped. Giving them back is tied to
  // the bots leaving, which is checked further down.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(skater(i)->RideItem()->Source()->isPlaying()) << i;
  played = audio->sfxPlayed();
  near->controller->OnStartJump.Invoke(0.0f);
  near->controller->OnFinishJump.Invoke();
  EXPECT_EQ(audio->sfxPlayed(), played);

  // Bots leave with the world: their players go back to the idle queue, and the bots of the next
  // world (the same pooled objects among them) take players again.
  std::set<const SkaterBot*> before;
  // These pointers stay usable after the bots leave, because the bots go back to the pool and are
  // not destroyed. They serve to check that the ride items were let go and to count the bots that
  // return.
  for (std::size_t i = 0; i < 3; ++i) before.insert(skater(i));
  stages_->Go("canyon_run_1");
  ASSERT_TRUE(FramesUntil([&] { return stages_->IsLoadingWorld(); }, 5));
  EXPECT_TRUE(bots_->createdBots().empty());
  for (const SkaterBot* bot : before) EXPECT_EQ(bot->RideItem(), nullptr);
  for (AudioItem* item : held) EXPECT_TRUE(audio->HoldsIdle(item));
  ASSERT_TRUE(FramesUntil([&] { return !stages_->IsLoadingWorld(); }, 2000));
  ASSERT_TRUE(FramesUntil([&] { return bots_->createdBots().size() == 3; }, 10));
  int reused = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NE(skater(i)->RideItem(), nullptr) << i;
    reused += before.count(skater(i)) ? 1 : 0;
  }
  // At least one bot must be an earlier object, or the test would not show that a reused bot takes
  // a player again. It does not matter how many are.
  EXPECT_GT(reused, 0);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  // The runtime is reset here, ahead of TearDown, so that its audio sources are gone before the
  // audio system closes. The reset in TearDown then finds an empty pointer and does nothing.
  rt_.reset();
  engine::AudioSystem::Close();
}

// Drawing as many times as the catalogue has entries must give every entry once: with five skins,
// five draws fill a set of five, and a repeat would leave four. This holds only if the draws start
// on a fresh round, so nothing else may take a card in between.
TEST_F(SkaterBotsTest, SkinsAndVehiclesAreDealtLikeCards) {
  MakeScene();
  const std::size_t skins = data_->ShopSkins()->Datas().size();
  const std::size_t vehicles = data_->BikeDatas()->Datas().size();
  ASSERT_GE(skins, 2u);
  std::set<const SkinDataS*> dealtSkins;
  for (std::size_t i = 0; i < skins; ++i) dealtSkins.insert(SkaterBotManager::GetRandomSkinData());
  EXPECT_EQ(dealtSkins.size(), skins);
  EXPECT_EQ(dealtSkins.count(nullptr), 0u);
  std::set<const VehicleDataS*> dealtVehicles;
  for (std::size_t i = 0; i < vehicles; ++i) dealtVehicles.insert(SkaterBotManager::GetRandomBikeData());
  EXPECT_EQ(dealtVehicles.size(), vehicles);
  // A new round starts once every card is out.
  EXPECT_NE(SkaterBotManager::GetRandomSkinData(), nullptr);
}

// The table covers the wrap at 360 degrees: from 350 to 10 the plain difference is -340, but the
// shorter turn is +20, and the way back is -20.
TEST(SkaterBotSteeringTest, TheLeanFollowsTheShorterTurn) {
  struct Case {
    float heading, target, angle;
  } cases[] = {{0, 45, 45}, {90, 75, -15}, {350, 10, 20}, {10, 350, -20}, {30, 30, 0}};
  for (const Case& c : cases) {
    const float a =
        SkaterBot::SteeringAngle(Quaternion::Euler(0, c.heading, 0), Quaternion::Euler(0, c.target, 0));
    EXPECT_NEAR(a, c.angle, 0.05f) << c.heading << " -> " << c.target;
  }
  // Off level ground, upside down and at the poles the heading is the one EulerAngles() gives.
  const Vector3 tilted[] = {{30, 200, 10}, {-89.9995f, 40, 0}, {90, 120, 0}, {170, 10, 60}, {5, 359.99f, -5}};
  for (Vector3 from : tilted) {
    for (Vector3 to : tilted) {
      const Quaternion q = Quaternion::Euler(from), t = Quaternion::Euler(to);
      const float turn = engine::mathf::DeltaAngle(q.EulerAngles().y, t.EulerAngles().y);
      // The sign comes from the headings alone and the size from the full angle between the
      // rotations. Equal headings therefore expect 0, even where the tilts differ. The comparison
      // is exact, so SteeringAngle has to agree to the last bit.
      const float sign = turn > 0 ? 1.0f : (turn < 0 ? -1.0f : 0.0f);
      EXPECT_EQ(SkaterBot::SteeringAngle(q, t), sign * Quaternion::Angle(t, q));
    }
  }
}

}  // namespace
