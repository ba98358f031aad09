/*
 * Hooks a mesh renderer into the runtime's renderer while it is enabled, and reports the first
 * move of one already in a static batch.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"

namespace engine {

void MeshRenderer::OnEnable() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) {
    Log::Error("MeshRenderer on '" + name() + "': no runtime is running; it is not drawn");
    return;
  }
  Renderer::Of(*runtime).Add(*this);
}

void MeshRenderer::OnDisable() {
  // Renderer::Add sets owner_, so it is still null if enabling never found a runtime.
  if (owner_) static_cast<Renderer*>(owner_)->Remove(*this);
}

void MeshRenderer::OnTransformChange(Change change) {
  if (change == Change::Layer || movedSinceBatched_ || listed_ != Listed::Static || !owner_) return;
  movedSinceBatched_ = true;
  static_cast<Renderer*>(owner_)->StaticMoved(*this);
}

}  // namespace engine
