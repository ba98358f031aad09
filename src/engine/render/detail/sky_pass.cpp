/*
 * Draws the sky as one triangle covering the view, coloured by a three-colour gradient or by a
 * tinted texture when a sky material is set. Create has to succeed before Draw, as it builds the
 * program, looks up the uniforms and makes the vertex array. Depth and culling state are left as
 * the caller set them.
 */
#include "engine/render/detail/sky_pass.h"

#include "engine/render/detail/texture_cache.h"
#include "engine/render/render_settings.h"
#include "engine/render/shaders.h"

namespace engine {

bool SkyPass::Create(std::string& error) {
  // Lets Create be called again without leaking the earlier vertex array.
  Release();
  if (!program_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  invViewProj_ = program_.Uniform("uInvViewProj");
  cameraPos_ = program_.Uniform("uCameraPos");
  top_ = program_.Uniform("uTop");
  horizon_ = program_.Uniform("uHorizon");
  bottom_ = program_.Uniform("uBottom");
  useTexture_ = program_.Uniform("uUseTexture");
  tint_ = program_.Uniform("uTint");
  program_.Use();
  gl::api.Uniform1i(program_.Uniform("uTexture"), 0);
  // Core profiles draw nothing without a vertex array, even one with no attributes.
  gl::api.GenVertexArrays(1, &vao_);
  generation_ = gl::Generation();
  return true;
}

void SkyPass::Release() {
  program_.Release();
  // The name is deleted only in the context that made it; otherwise it is just dropped.
  if (vao_ && gl::Loaded() && gl::Generation() == generation_) gl::api.DeleteVertexArrays(1, &vao_);
  vao_ = 0;
}

void SkyPass::Draw(const FrameView& view, MaterialLibrary& materials, TextureCache& textures, GLuint sampler,
                   RenderStats& stats) {
  program_.Use();
  const Matrix4 inverse = view.viewProjection.Inverse();
  gl::api.UniformMatrix4fv(invViewProj_, 1, GL_FALSE, inverse.m.data());
  gl::api.Uniform3f(cameraPos_, view.eye.x, view.eye.y, view.eye.z);
  const Color t = RenderSettings::skyTopColor(), h = RenderSettings::skyHorizonColor(),
              b = RenderSettings::skyBottomColor();
  gl::api.Uniform3f(top_, t.r, t.g, t.b);
  gl::api.Uniform3f(horizon_, h.r, h.g, h.b);
  gl::api.Uniform3f(bottom_, b.r, b.g, b.b);
  bool textured = false;
  // Without a sky material, tint and texture keep their old values and the flag sent below is 0.
  if (!RenderSettings::skyMaterial().empty()) {
    const Material& m = materials.Resolve(RenderSettings::skyMaterial(), slot_, "RenderSettings.skyMaterial");
    textured = true;
    gl::api.Uniform4f(tint_, m.color.r, m.color.g, m.color.b, m.color.a);
    gl::api.ActiveTexture(GL_TEXTURE0);
    gl::api.BindSampler(0, sampler);
    gl::api.BindTexture(GL_TEXTURE_2D, textures.ForPath(m.texture));
  }
  gl::api.Uniform1f(useTexture_, textured ? 1.0f : 0.0f);
  gl::api.BindVertexArray(vao_);
  // No vertex buffer is bound, so the vertex shader has to produce the three positions itself.
  gl::api.DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  ++stats.triangles;
}

}  // namespace engine
