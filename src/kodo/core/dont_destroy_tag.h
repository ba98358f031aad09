#pragma once
// Keeps the whole hierarchy it sits in (from its root) alive across scene loads.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace KodoExtension {

class DontDestroyTag : public engine::Component {
 public:
  void OnCreate() override { sceneObject().root()->MarkSurviveSceneLoads(); }
};

}  // namespace KodoExtension
