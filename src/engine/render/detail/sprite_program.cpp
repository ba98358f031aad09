/*
 * Builds the sprite shader and sets the uniforms and blend state that sprite draws need. Create
 * must succeed before Use, and Use must precede SetAlphaOnly, which writes to whichever program is
 * bound.
 */
#include "engine/render/detail/sprite_program.h"

#include "engine/render/shaders.h"

namespace engine {

bool SpriteProgram::Create(std::string& error) {
  if (!program_.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
  matrix_ = program_.Uniform("uMatrix");
  alphaOnly_ = program_.Uniform("uAlphaOnly");
  program_.Use();
  gl::api.Uniform1i(program_.Uniform("uTexture"), 0);
  return true;
}

void SpriteProgram::Use(const Matrix4& matrix) const {
  program_.Use();
  gl::api.UniformMatrix4fv(matrix_, 1, GL_FALSE, matrix.m.data());
  // Uniforms outlive a bind, so this clears what an earlier SetAlphaOnly(true) left behind.
  gl::api.Uniform1f(alphaOnly_, 0.0f);
}

void SpriteProgram::SetAlphaOnly(bool on) const { gl::api.Uniform1f(alphaOnly_, on ? 1.0f : 0.0f); }

void BlendAlpha() {
  gl::api.Enable(GL_BLEND);
  gl::api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void BlendAdditive() {
  gl::api.Enable(GL_BLEND);
  // The alpha factors zero and one keep the target's alpha as it was.
  gl::api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

}  // namespace engine
