/*
 * Switches objects on one by one, as a coroutine that suspends between them.
 */
#include "kodo/collections/scene_object_extension.h"

namespace KodoExtension {

// By value, so the list lives in the coroutine frame across the waits.
engine::Routine SceneObjectExtension::ActivateInTurn(std::vector<engine::Ref<engine::SceneObject>> objects,
                                                     float time) {
  for (const auto& ref : objects) {
    if (engine::SceneObject* object = ref.Get()) object->SetActive(true);
    co_await engine::WaitSeconds(time);
  }
}

}  // namespace KodoExtension
