#include "kodo/install.h"

#include "engine/assets/scene_loader.h"
#include "engine/assets/type_registry.h"
#include "kodo/common/animation_event_trigger.h"
#include "kodo/core/click_tutorial.h"
#include "kodo/core/dont_destroy_tag.h"
#include "kodo/core/game_extensions.h"
#include "kodo/core/kodo_e_manager.h"
#include "kodo/pool/pool_objects.h"
#include "kodo/pool/recyclable_object.h"

namespace KodoExtension {

void Install() {
  using engine::TypeRegistry;
  TypeRegistry::RegisterComponent<DontDestroyTag>("DontDestroyTag");
  TypeRegistry::RegisterComponent<KodoEManager>("KodoEManager");
  TypeRegistry::RegisterComponent<RecyclableObject>("RecyclableObject");
  TypeRegistry::RegisterComponent<PoolObjects>("PoolObjects");
  TypeRegistry::RegisterComponent<ClickTutorial>("ClickTutorial");
  TypeRegistry::RegisterComponent<AnimationEventTrigger>("AnimationEventTrigger");

  // The host runs it once, after the first scene load; no game code calls it.
  static bool hookAdded = false;
  if (!hookAdded) {
    hookAdded = true;
    engine::AddRunOnLoadHook([] { GameExtensions::OnGameStart(); });
  }
}

}  // namespace KodoExtension
