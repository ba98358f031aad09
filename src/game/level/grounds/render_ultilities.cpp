/*
 * Overwrites just the alpha of a colour, unclamped, so callers keep it within 0..1; null pointers
 * are ignored.
 */
#include "game/level/grounds/render_ultilities.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

void RenderUltilities::SetAlpha(engine::MeshRenderer* renderer, float alpha) {
  if (renderer) renderer->color.a = alpha;
}

void RenderUltilities::SetAlpha(engine::Material* material, float alpha) {
  if (material) material->color.a = alpha;
}
