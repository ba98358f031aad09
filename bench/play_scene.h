#pragma once
// The play scene the level benchmarks run in: the progress store on the real catalogues, gameplay with
// the authored player, boosters, cameras, the theme with the world floor and the deadly volume under
// it, input, the screens of play prepared as the start sequence prepares them; no services or
// opponents. The catalogues are loaded when it is made; the stage manager is the caller's (its first
// load is what some benchmarks time).
#include <time.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_listener.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_collider.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/memory_settings_store.h"
#include "game/booster/booster_manager_s.h"
#include "game/camera/camera_rotator_s.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/stage/list_world_data.h"
#include "game/gui/play_gui_s.h"
#include "game/gui/screen_requests.h"
#include "game/input/input_manager_s.h"
#include "game/install.h"
#include "game/level/triggers/trap_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/human_rider_controller.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"
#include "game/theme/theme_manager.h"
#include "kodo/animation/material_offset_anim.h"
#include "kodo/gui/gui_controller.h"

namespace bench_scene {

constexpr float kFrame = 1.0f / 60.0f;

// CPU seconds of this thread: the frame's work, not the time other processes took the core.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
constexpr int kGround = 8;

struct PlayScene {
  engine::MemorySettingsStore store;
  std::vector<std::string> errors;
  int sink = 0;
  std::unique_ptr<engine::Runtime> rt;
  DataManagerS* data = nullptr;
  GameplayManagerS* gameplay = nullptr;
  PlayerS* player = nullptr;
  StageManagerS* stages = nullptr;

  PlayScene() {
    using engine::SceneObject;
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    rt = std::make_unique<engine::Runtime>();
    SceneObject::Create("InputManager")->AddComponent<InputManagerS>();
    data = SceneObject::Create("DataManager")->AddComponent<DataManagerS>();
    SceneObject* camera = SceneObject::Create("Main Camera");
    // Heard from the camera, as in the game: the bots' and the level's positional sounds run their course.
    camera->AddComponent<engine::AudioListener>();
    SceneObject* gameplayObject = SceneObject::Create("Gameplay");
    if (const SceneObject* prefab = rt->resources().LoadTemplate("Prefabs/Player"))
      player = engine::Instantiate(*prefab, gameplayObject)->GetComponent<PlayerS>();
    if (auto* steering = player ? player->GetComponent<HumanRiderController>() : nullptr)
      steering->camera = &camera->transform();
    gameplay = gameplayObject->AddComponent<GameplayManagerS>();
    gameplay->player = player;
    gameplay->configs = engine::AssetRef<GameConfigsS>("Datas/Configs/GameConfigs");
    gameplay->shieldBooster = engine::AssetRef<BoosterS>("Datas/Boosters/shield");
    SceneObject::Create("BoosterManager")->AddComponent<BoosterManagerS>();
    SceneObject::Create("Cameras")->AddComponent<VirtualCameraControllerS>();

    SceneObject* world = SceneObject::Create("World");
    SceneObject* ground = SceneObject::Create("Ground", world);
    ground->SetLayer(kGround);
    ground->transform().SetPosition({0, -30, 600});
    ground->transform().SetLocalScale({3000, 1, 3000});
    ground->AddComponent<engine::BoxCollider>();
    ground->AddComponent<engine::MeshFilter>()->primitive = engine::MeshPrimitive::Box;
    auto* groundLook = ground->AddComponent<engine::MeshRenderer>();
    auto* scroll = ground->AddComponent<KodoExtension::Animation::MaterialOffsetAnim>();
    SceneObject* abyss = SceneObject::Create("Abyss", world);
    abyss->transform().SetPosition({0, -26, 600});
    auto* fall = abyss->AddComponent<engine::BoxCollider>();
    fall->isTrigger = true;
    fall->size = {3000, 4, 3000};
    abyss->AddComponent<TrapS>();
    auto* themes = SceneObject::Create("ThemeManager")->AddComponent<ThemeManager>();
    themes->groundRenderer = groundLook;
    themes->anim = scroll;
    themes->effectParent = &SceneObject::Create("Effects", world)->transform();

    // The catalogues load before any stage manager exists, so no frame of theirs is timed.
    for (int i = 0; i < 600 && !data->IsLoaded(); ++i) Frame();
    for (const std::string& screen : ScreensOfPlay())
      KodoExtension::GUI::GUIController::Ins()->Prepare(screen);
  }
  ~PlayScene() {
    rt.reset();
    engine::Log::RemoveSink(sink);
    engine::SettingsStore::SetCurrent(nullptr);
  }
  PlayScene(const PlayScene&) = delete;
  PlayScene& operator=(const PlayScene&) = delete;

  void Frame() {
    rt->resources().FinishReadsInFlight();
    rt->Frame(kFrame);
  }
  /// Adds the stage manager, which loads the world of the last unlocked stage.
  void StartStages() { stages = engine::SceneObject::Create("StageManager")->AddComponent<StageManagerS>(); }
  /// Runs frames while a load runs, at most `limit`.
  void Settle(int limit = 2000) {
    for (int i = 0; i < limit && (!stages || !stages->IsInitilized() || stages->IsLoadingWorld()); ++i)
      Frame();
  }
};

/// The play camera as Scenes/Main authors it: the pivot on the player, two virtual cameras with
/// collision under their controller (replacing the play scene's empty one: the last one made is the
/// instance), and the main camera with its brain, made after the pivot so that the brain sees the
/// pivot where it stands this frame. Made before the first frame of the stages.
struct CameraRig {
  engine::CameraBrain* brain = nullptr;
  std::vector<engine::CameraCollider*> colliders;

  explicit CameraRig(PlayScene& scene) {
    using engine::SceneObject;
    PlayerS* player = scene.player;
    auto* rotator = SceneObject::Create("CameraRotator")->AddComponent<CameraRotatorS>();
    rotator->baseRotateStrength = 0.15f;
    rotator->timeToRefocus = 1.5f;
    rotator->refocusSpeed = 2.5f;
    rotator->followRoot = &player->transform();
    rotator->followPoint = &player->transform();
    player->cameraRotator = rotator;

    // Filled while inactive, since the controller sets itself up when it first becomes active.
    SceneObject* rig = SceneObject::Create("VirtualCameras");
    rig->SetActive(false);
    auto* controller = rig->AddComponent<VirtualCameraControllerS>();
    controller->thirdPersonDistance = 6;
    for (const char* name : {"VirtualCamera A", "VirtualCamera B"}) {
      auto* cam = SceneObject::Create(name, rig)->AddComponent<engine::VirtualCamera>();
      cam->lens.fieldOfView = 65;
      cam->body.shoulderOffset = {0, 0.4f, 0};
      cam->body.cameraDistance = 6;
      cam->body.damping = {0.1f, 0.25f, 0.15f};
      auto* collider = cam->sceneObject().AddComponent<engine::CameraCollider>();
      collider->collideAgainst = engine::LayerMask::Of({0, kGround});
      collider->radius = 0.25f;
      collider->damping = 0.3f;
      colliders.push_back(collider);
      controller->cameras.emplace_back(cam);
    }
    rig->SetActive(true);

    SceneObject* main = SceneObject::Create("Play Camera");
    main->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = main->AddComponent<engine::Camera>();
    camera->fieldOfView = 65;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 800;
    brain = main->AddComponent<engine::CameraBrain>();
    brain->ignoreTimeScale = true;
    if (auto* steering = player->GetComponent<HumanRiderController>()) steering->camera = &main->transform();
  }
};

/// Rides `route` stage after stage: PlaceAtNext revives a rider who died and puts him at the start of
/// the next stage. UnlockAll first, so that a checkpoint reached on the ride neither rewards nor pauses.
struct StageCycler {
  PlayScene& scene;
  std::vector<CheckPointS*> route;
  std::size_t next = 0;
  int ridden = 0;

  void UnlockAll() {
    for (WorldDataS* w : scene.data->Worlds()->Datas()) {
      for (StageDataS* stage : w->Datas()) stage->SetIsUnlocked(true);
    }
  }
  void PlaceAtNext() {
    if (!scene.player->IsAlive()) {
      scene.player->Revive();
      KodoExtension::GUI::GUIController::Ins()->Close<PlayGUIS>();
    }
    scene.stages->PlacePlayer(route[next]);
    next = (next + 1) % route.size();
    ridden = 0;
  }
};

}  // namespace bench_scene
