#pragma once
// Scrolls the main texture of its renderer's material (a moving ground, a conveyor), on game time.
// The material is shared: everything drawn with it scrolls together.
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "kodo/animation/looping_anim.h"

namespace engine {
class MeshRenderer;
}

namespace KodoExtension::Animation {

class MaterialOffsetAnim : public LoopingAnim {
 public:
  /// Texture offset per second.
  engine::Vector2 deltaSpeed;
  /// The renderer on the same object, found when created.
  engine::Ref<engine::MeshRenderer> render;

  bool isPlaying() const { return isPlaying_; }
  void Play() override { isPlaying_ = true; }
  void Stop() override { isPlaying_ = false; }

  void OnCreate() override;
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<MaterialOffsetAnim>& t) {
    t.Base<LoopingAnim>();
    t.Field("deltaSpeed", &MaterialOffsetAnim::deltaSpeed);
  }

 private:
  bool isPlaying_ = false;
};

}  // namespace KodoExtension::Animation
