/*
 * Checks a UI draw list, uploads its geometry once, then issues a ranged draw per usable command
 * with that command's texture, alpha mode and clip. The check comes before any upload or GL call,
 * so a refused list leaves GL state untouched. The scissor test is switched off at the end so that
 * it does not clip later drawing.
 */
#include "engine/render/detail/draw_list_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/detail/texture_cache.h"

namespace engine {

void DrawListPass::Draw(const ui::DrawList& list, const Matrix4& matrix, bool scissor,
                        const SpriteProgram& sprites, TextureCache& textures, GLuint sampler,
                        RenderStats& stats) {
  if (list.commands.empty() || list.indices.empty()) return;
  // An index past the vertices would make GL read beyond the buffer: refuse the whole list.
  const auto vertexCount = static_cast<std::uint32_t>(list.vertices.size());
  for (const std::uint32_t i : list.indices) {
    if (i >= vertexCount) {
      if (!reportedBadIndex_) {
        Log::Error("UI draw list: index " + std::to_string(i) + " past its " + std::to_string(vertexCount) +
                   " vertices; the list is not drawn");
      }
      // Stays set for the life of this pass, so a bad list sent every frame is logged once.
      reportedBadIndex_ = true;
      return;
    }
  }
  stats.bufferGrowths +=
      stream_.Upload(list.vertices.data(), list.vertices.size(), list.indices.data(), list.indices.size());
  sprites.Use(matrix);
  gl::api.ActiveTexture(GL_TEXTURE0);
  gl::api.BindSampler(0, sampler);
  stream_.Bind();
  BlendAlpha();
  const auto indexCount = static_cast<std::uint32_t>(list.indices.size());
  // Tracks the program's mode so it is set only on a change; this relies on alpha-only being off
  // after Use.
  bool alphaOnly = false;
  for (const ui::DrawCommand& cmd : list.commands) {
    // Skipping starts past the end keeps the subtraction below from wrapping. With 100 indices, a
    // command for 30 from 90 draws 10.
    if (cmd.indexCount == 0 || cmd.firstIndex >= indexCount) continue;
    const std::uint32_t count = std::min(cmd.indexCount, indexCount - cmd.firstIndex);
    GLuint texture = textures.white();
    if (cmd.texture.image) {
      texture = textures.ForImage(*cmd.texture.image);
    } else if (!cmd.texture.sprite.empty()) {
      texture = textures.ForPath(cmd.texture.sprite);
    }
    gl::api.BindTexture(GL_TEXTURE_2D, texture);
    if (cmd.alphaTexture != alphaOnly) {
      alphaOnly = cmd.alphaTexture;
      sprites.SetAlphaOnly(alphaOnly);
    }
    if (scissor && cmd.clip.width > 0) {
      gl::api.Enable(GL_SCISSOR_TEST);
      // Rounds outward to keep partly covered pixels: 10.4 to 20.2 gives x 10 and width 11.
      // Negative sizes become 0, since GL rejects them.
      const auto x = static_cast<GLint>(std::floor(cmd.clip.x));
      const auto y = static_cast<GLint>(std::floor(cmd.clip.y));
      const auto w = static_cast<GLsizei>(std::ceil(cmd.clip.xMax()) - static_cast<float>(x));
      const auto h = static_cast<GLsizei>(std::ceil(cmd.clip.yMax()) - static_cast<float>(y));
      gl::api.Scissor(x, y, w > 0 ? w : 0, h > 0 ? h : 0);
    } else {
      gl::api.Disable(GL_SCISSOR_TEST);
    }
    StreamMesh::DrawRange(cmd.firstIndex, count);
    ++stats.drawCalls;
    ++stats.uiCommands;
    stats.triangles += static_cast<int>(count / 3);
  }
  gl::api.Disable(GL_SCISSOR_TEST);
}

}  // namespace engine
