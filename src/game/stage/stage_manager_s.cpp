#include "game/stage/stage_manager_s.h"

#include <cstdio>
#include <memory>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/navigation_world.h"
#include "game/datas/data_manager_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "game/theme/theme_manager.h"
#include "kodo/audio/audio_manager.h"

namespace {

ListWorldDataS* Catalogue() {
  DataManagerS* data = DataManagerS::Ins();
  return data ? data->Worlds() : nullptr;
}

// Scene objects destroyed in one frame of a world's teardown at most (about a millisecond): a stage
// of a dense world destroyed at once was a frame of several. Parts of the authored worlds are
// smaller, so each still goes in one frame.
constexpr std::size_t kTeardownObjectsPerFrame = 600;

std::size_t CountObjects(const engine::SceneObject& o) {
  std::size_t n = 1;
  for (const auto& child : o.children()) n += CountObjects(*child);
  return n;
}

using Slices = std::vector<std::vector<engine::Ref<engine::SceneObject>>>;

// Appends the slices `o` is destroyed in: whole subtrees of at most kTeardownObjectsPerFrame objects,
// last child first (each then leaves its parent's list from the back), a child over the budget sliced
// the same way, and `o` itself with its last slice.
void PlanTeardown(engine::SceneObject& o, Slices& slices) {
  if (CountObjects(o) <= kTeardownObjectsPerFrame) {
    slices.push_back({engine::Ref<engine::SceneObject>(&o)});
    return;
  }
  std::vector<engine::Ref<engine::SceneObject>> slice;
  std::size_t objects = 0;
  for (auto it = o.children().rbegin(); it != o.children().rend(); ++it) {
    engine::SceneObject& child = **it;
    const std::size_t n = CountObjects(child);
    if (!slice.empty() && (objects + n > kTeardownObjectsPerFrame || n > kTeardownObjectsPerFrame)) {
      slices.push_back(std::move(slice));
      slice.clear();
      objects = 0;
    }
    if (n > kTeardownObjectsPerFrame) {
      PlanTeardown(child, slices);
      continue;
    }
    slice.emplace_back(&child);
    objects += n;
  }
  slice.emplace_back(&o);
  slices.push_back(std::move(slice));
}

PlayerS* ThePlayer() {
  GameplayManagerS* gameplay = GameplayManagerS::Ins();
  return gameplay ? gameplay->Player() : nullptr;
}

}  // namespace

void StageManagerS::OnFirstFrame() { StartRoutine(Initialise()); }

engine::Routine StageManagerS::Initialise() {
  auto loaded = [] { return DataManagerS::Ins() && DataManagerS::Ins()->IsLoaded(); };
  co_await engine::WaitUntil(loaded);
  ListWorldDataS* worlds = Catalogue();
  if (!worlds) {
    engine::Log::Error("StageManagerS: the worlds catalogue did not load; no world is entered");
    isInitilized_ = true;
    co_return;
  }
  StageDataS* stage = worlds->GetLastUnlockedStage();
  engine::Log::Info("Last stage: " + stage->Name);
  const std::string id = stage->ID;
  engine::Ref<StageManagerS> self(this);
  Load(worlds->FindWorld(id), false, [self, id] {
    if (StageManagerS* s = self.Get()) {
      s->Go(id);
      s->isInitilized_ = true;
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Placement

std::vector<CheckPointS*> StageManagerS::CheckPoints() const {
  std::vector<CheckPointS*> out;
  for (const auto& cp : checkPoints_) {
    if (CheckPointS* c = cp.Get()) out.push_back(c);
  }
  return out;
}

CheckPointS* StageManagerS::firstStage() const {
  for (const auto& cp : checkPoints_) {
    if (CheckPointS* c = cp.Get()) return c;
  }
  return nullptr;
}

CheckPointS* StageManagerS::lastStage() const {
  for (auto it = checkPoints_.rbegin(); it != checkPoints_.rend(); ++it) {
    if (CheckPointS* c = it->Get()) return c;
  }
  return nullptr;
}

CheckPointS* StageManagerS::GetStage(const std::string& stageID) const {
  for (const auto& cp : checkPoints_) {
    CheckPointS* c = cp.Get();
    if (c && c->Stage && c->Stage->HasSameID(stageID)) return c;
  }
  return firstStage();
}

CheckPointS* StageManagerS::GetLastUnlockedStage() const {
  for (auto it = checkPoints_.rbegin(); it != checkPoints_.rend(); ++it) {
    CheckPointS* c = it->Get();
    if (c && c->Stage && c->Stage->IsUnlocked()) return c;
  }
  return firstStage();
}

void StageManagerS::Go(const std::string& stageID) {
  // A request during a load is dropped; the load's own finish places the player.
  if (isLoadingWorld_ && !finishing_) return;
  GameplayManagerS* gameplay = GameplayManagerS::Ins();
  // Off any platform first, so that nothing destroys or carries him with the old world.
  if (PlayerS* p = ThePlayer()) p->transform().SetParent(&gameplay->transform(), true);
  if (currentWorldData_ && currentWorldData_->Has(stageID)) {
    FindLandToGo(stageID);
    return;
  }
  ListWorldDataS* worlds = Catalogue();
  if (!worlds) {
    engine::Log::Error("StageManagerS: no worlds catalogue to find stage \"" + stageID + "\"");
    return;
  }
  if (!worlds->FindWorld(stageID)->Has(stageID)) {
    engine::Log::Error("StageManagerS: no world holds stage \"" + stageID + "\"; going to the first world");
  }
  engine::Ref<StageManagerS> self(this);
  const std::string id = stageID;
  Load(worlds->FindWorld(stageID), true, [self, id] {
    if (StageManagerS* s = self.Get()) s->FindLandToGo(id);
  });
}

void StageManagerS::FindLandToGo(const std::string& stageID) {
  CheckPointS* cp = GetStage(stageID);
  GameplayManagerS* gameplay = GameplayManagerS::Ins();
  if (!cp) {
    engine::Log::Error("StageManagerS: the loaded world has no checkpoint for stage \"" + stageID +
                       "\"; the player stays where he is");
    return;
  }
  if (!gameplay) {
    engine::Log::Error("StageManagerS: no GameplayManagerS in the scene to place the player");
    return;
  }
  PlacePlayer(cp);
}

void StageManagerS::PlacePlayer(CheckPointS* stage) {
  if (!stage || !stage->StartPoint) {
    engine::Log::Error(
        "StageManagerS::PlacePlayer: " +
        std::string(stage ? "checkpoint \"" + stage->name() + "\" has no StartPoint" : "no checkpoint"));
    return;
  }
  PlayerS* p = ThePlayer();
  if (!p) {
    engine::Log::Error("StageManagerS::PlacePlayer: no player is set on the GameplayManagerS");
    return;
  }
  p->SetPosition(*stage->StartPoint, true);
}

void StageManagerS::GoFirstStage() {
  if (GameplayManagerS::Ins() && firstStage()) PlacePlayer(firstStage());
}

void StageManagerS::GoLastStage() {
  CheckPointS* cp = GetLastUnlockedStage();
  if (!cp) {
    engine::Log::Error("StageManagerS: no checkpoint in the loaded world; the player stays where he is");
    return;
  }
  if (GameplayManagerS::Ins()) PlacePlayer(cp);
}

// ---------------------------------------------------------------------------------------------
// Loading

void StageManagerS::Load(WorldDataS* world, bool showGUI, std::function<void()> finish) {
  if (isLoadingWorld_) return;
  if (!world) {
    engine::Log::Error("StageManagerS: Load without a world");
    return;
  }
  isLoadingWorld_ = true;
  StartRoutine(LoadWorld(world, showGUI, std::move(finish)));
}

void StageManagerS::Step() {
  ++currentProgress_;
  OnUpdateLoadingProgress.Invoke(static_cast<float>(currentProgress_) / static_cast<float>(totalProgress_));
}

engine::Routine StageManagerS::Request(std::string path, engine::SceneObject** out) {
  std::shared_ptr<engine::ResourceRequest> request = engine::Resources::Get().LoadAsync(path, nullptr);
  auto done = [request] { return request->isDone; };
  co_await engine::WaitUntil(done);
  // The template was built in this frame; its copy is made in the next, so no frame does both.
  co_await engine::NextFrame();
  *out = dynamic_cast<engine::SceneObject*>(request->asset);
  if (!*out)
    engine::Log::Error("StageManagerS: the world resource \"" + path + "\" is missing; loading goes on");
}

engine::Routine StageManagerS::PrepareParts(std::string worldName) {
  // One request a frame: each starts a reader thread, most of a tenth of a millisecond here.
  engine::Resources& resources = engine::Resources::Get();
  std::shared_ptr<engine::ResourceRequest> world = resources.LoadAsync("Worlds/" + worldName);
  co_await engine::NextFrame();
  resources.LoadAsync("Baked World/" + worldName + " Baked");
  auto built = [world] { return world->isDone; };
  co_await engine::WaitUntil(built);
  // Which parts the stages name is known once the world's own template is built; a template that did
  // not build is the load's to report.
  const auto* prototype = dynamic_cast<const engine::SceneObject*>(world->asset);
  const WorldManagerS* manager = prototype ? prototype->GetComponent<WorldManagerS>() : nullptr;
  if (!manager) co_return;
  std::vector<std::string> parts;
  for (const engine::Ref<StageS>& stage : manager->stages) {
    if (const StageS* s = stage.Get()) parts.push_back("Stage Dynamic/" + s->DynamicAssetName());
  }
  for (const std::string& part : parts) {
    resources.LoadAsync(part);
    co_await engine::NextFrame();
  }
}

engine::Routine StageManagerS::LoadWorld(WorldDataS* world, bool showGUI, std::function<void()> finish) {
  OnLoadWorldStart.Invoke();
  if (ThemeManager* themes = ThemeManager::Ins()) {
    if (ThemeConfigS* theme = world->Theme.Get()) themes->SetTheme(theme);
  }
  if (auto* audio = KodoExtension::Audio::AudioManager::Ins()) audio->ChangeBGMusic(world->BGMusic, false);
  currentWorldData_ = world;
  if (PlayerS* p = ThePlayer()) p->Deactivate();
  if (showGUI) OnShowLoadScreen.Invoke(true);
  StartRoutine(PrepareParts(world->Name));
  co_await engine::WaitRealSeconds(0.5f);

  co_await InnerLoad(world);

  co_await engine::WaitRealSeconds(0.5f);
  // Recast has had the pause to build on its worker; installing the mesh is quick.
  FinishNavigation(currentWorld_.Get() ? currentWorld_->sceneObject().name() : world->Name);
  if (showGUI) OnShowLoadScreen.Invoke(false);
  const bool entered = !checkPoints_.empty();
  if (!entered) {
    engine::Log::Error("StageManagerS: world \"" + world->Name + "\" has no checkpoint; it is not entered");
  } else if (finish) {
    finishing_ = true;
    finish();
    finishing_ = false;
  }
  if (PlayerS* p = ThePlayer(); p && entered) p->ActivateIfComplete();
  OnLoadWorldComplete.Invoke(world);
  isLoadingWorld_ = false;
  if (!entered) FallBackFrom(world, showGUI);
}

void StageManagerS::FallBackFrom(WorldDataS* failed, bool showGUI) {
  ListWorldDataS* worlds = Catalogue();
  WorldDataS* first = worlds && !worlds->Datas().empty() ? worlds->Datas().front() : nullptr;
  if (!first || first == failed) {
    // Nothing else to enter: the start goes on (with the player inactive) instead of waiting forever.
    isInitilized_ = true;
    return;
  }
  engine::Log::Error("StageManagerS: going to the first checkpoint of \"" + first->Name + "\" instead");
  engine::Ref<StageManagerS> self(this);
  Load(first, showGUI, [self] {
    if (StageManagerS* s = self.Get()) {
      s->GoFirstStage();
      s->isInitilized_ = true;
    }
  });
}

engine::Routine StageManagerS::InnerLoad(WorldDataS* world) {
  currentProgress_ = 0;
  totalProgress_ = static_cast<int>(world->Datas().size()) + 4;
  OnUpdateLoadingProgress.Invoke(0);

  if (WorldManagerS* old = currentWorld_.Get()) {
    co_await engine::NextFrame();
    // Torn down a part a frame (each stage, the scenery), then the rest: a whole world at once makes
    // one long frame.
    const engine::Ref<engine::SceneObject> root(&old->sceneObject());
    currentWorld_ = nullptr;
    checkPoints_.clear();
    std::vector<engine::Ref<engine::SceneObject>> parts;
    for (const auto& child : root.Get()->children()) parts.emplace_back(child.get());
    // A slice a frame: an authored part is one slice, so its teardown takes the frame it always did.
    std::vector<std::vector<engine::Ref<engine::SceneObject>>> slices;
    for (const engine::Ref<engine::SceneObject>& part : parts) {
      if (engine::SceneObject* o = part.Get()) PlanTeardown(*o, slices);
    }
    for (const auto& slice : slices) {
      for (const engine::Ref<engine::SceneObject>& ref : slice) {
        if (engine::SceneObject* o = ref.Get()) engine::SceneObject::Destroy(o);
      }
      co_await engine::NextFrame();
    }
    if (engine::SceneObject* o = root.Get()) engine::SceneObject::Destroy(o);
    co_await engine::WaitSeconds(0.01f);
  }

  Step();
  engine::SceneObject* prototype = nullptr;
  co_await Request("Worlds/" + world->Name, &prototype);

  Step();
  WorldManagerS* loaded = nullptr;
  if (prototype) {
    engine::SceneObject* copy = engine::Instantiate(*prototype, &sceneObject());
    loaded = copy ? copy->GetComponent<WorldManagerS>() : nullptr;
    if (copy && !loaded) {
      engine::Log::Error("StageManagerS: \"Worlds/" + world->Name + "\" has no WorldManagerS at its root");
      engine::SceneObject::Destroy(copy);
    }
  }
  currentWorld_ = loaded;
  checkPoints_ = loaded ? loaded->checkPoints : std::vector<engine::Ref<CheckPointS>>{};
  co_await engine::WaitRealSeconds(0.1f);

  Step();
  engine::SceneObject* baked = nullptr;
  co_await Request("Baked World/" + world->Name + " Baked", &baked);
  if (baked && loaded) engine::Instantiate(*baked, &loaded->sceneObject());
  co_await engine::WaitRealSeconds(0.02f);

  Step();
  // Every stage of the record counts, also one the template lacks, so the progress still ends at 1.
  const std::size_t stageCount = world->Datas().size();
  for (std::size_t i = 0; i < stageCount; ++i) {
    StageS* stage = loaded && i < loaded->stages.size() ? loaded->stages[i].Get() : nullptr;
    if (stage) {
      engine::SceneObject* dynamic = nullptr;
      co_await Request("Stage Dynamic/" + stage->DynamicAssetName(), &dynamic);
      if (dynamic && currentWorld_.Get())
        stage->SetDynamicMap(engine::Instantiate(*dynamic, &stage->sceneObject()));
      co_await engine::WaitRealSeconds(0.05f);
    }
    Step();
  }

  // Every stage's part is in place: the opponents' mesh is built from the colliders as they are now, on
  // a worker (a Recast build is tens of milliseconds, too long for a frame) until the load's last pause
  // is over.
  if (engine::Runtime* runtime = engine::Runtime::Current())
    engine::NavigationWorld::Of(*runtime).BeginRebuild();
  co_await engine::WaitRealSeconds(0.1f);
  engine::Log::Info("Loaded world: " + (loaded ? loaded->sceneObject().name() : world->Name));
}

void StageManagerS::FinishNavigation(const std::string& worldName) {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!runtime) return;
  engine::NavigationWorld& navigation = engine::NavigationWorld::Of(*runtime);
  if (!navigation.RebuildPending()) return;
  const engine::NavigationBuildReport report = navigation.FinishRebuild();
  if (!report.built) {
    engine::Log::Error("StageManagerS: no navigation mesh for \"" + worldName + "\" (" + report.error +
                       "); the world has no opponents");
    return;
  }
  char line[160];
  std::snprintf(line, sizeof line, "Navigation of %s: %d polygons in %.1f ms", worldName.c_str(),
                report.polygons, static_cast<double>(report.milliseconds));
  engine::Log::Info(line);
}
