/*
 * Advances the material's texture offset on each tick while the playing flag is set; stopping
 * leaves the offset where it is.
 */
#include "kodo/animation/material_offset_anim.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace KodoExtension::Animation {

void MaterialOffsetAnim::OnCreate() { render = sceneObject().GetComponent<engine::MeshRenderer>(); }

void MaterialOffsetAnim::FrameTick() {
  if (!isPlaying_) return;
  engine::MeshRenderer* r = render.Get();
  engine::Material* m = r ? r->material.Get() : nullptr;
  if (!m) return;
  const float dt = engine::Time::deltaTime();
  // At speed 0.5 and dt 0.1 an offset of 0.98 becomes 1.03 and wraps to 0.03; floor rounds down,
  // so -0.02 wraps to 0.98.
  m->mainTextureOffset = m->mainTextureOffset + deltaSpeed * dt;
  // Offsets wrap: a texture repeats every unit, and small numbers keep the precision.
  m->mainTextureOffset.x -= std::floor(m->mainTextureOffset.x);
  m->mainTextureOffset.y -= std::floor(m->mainTextureOffset.y);
}

}  // namespace KodoExtension::Animation
