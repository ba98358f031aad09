#pragma once
// The shader of UI lists and particles: textured, vertex-coloured triangles under one matrix.
#include <string>

#include "engine/render/detail/gl_program.h"
#include "engine/render/matrix4.h"

namespace engine {

class SpriteProgram {
 public:
  bool Create(std::string& error);
  void Release() { program_.Release(); }
  /// Binds the program with this matrix (texture unit 0).
  void Use(const Matrix4& matrix) const;
  /// Sample the texture's alpha only (glyph atlases): colour comes from the vertices.
  void SetAlphaOnly(bool on) const;

 private:
  GlProgram program_;
  GLint matrix_ = -1, alphaOnly_ = -1;
};

/// The blend of UI and alpha-blended particles: colour over, alpha accumulated.
void BlendAlpha();
/// Light added on top (sparks, glows).
void BlendAdditive();

}  // namespace engine
