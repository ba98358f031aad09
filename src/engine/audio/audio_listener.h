#pragma once
// Where sound is heard from: the listener's pose follows the object each frame (the camera's).
// With several enabled, the last enabled one of the runtime hears.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  ~AudioListener() override;

  /// The enabled listener of the current runtime, or nullptr.
  static AudioListener* active();

  static void Reflect(TypeBuilder<AudioListener>&) {}
};

}  // namespace engine
