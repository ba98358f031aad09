/*
 * Creates and frees the GL objects behind three kinds of offscreen target, all on the same scheme.
 * Ensure keeps the current objects if size and context still match; otherwise it releases them,
 * builds new ones and checks the framebuffer. A failed check releases everything again, so the
 * handles are zero and the next call starts afresh. A rebuild leaves the new framebuffer bound but
 * an early return binds nothing, so callers must bind framebuffer() themselves.
 */
#include "engine/render/detail/render_target.h"

namespace engine {
namespace {

// GL names mean something only in the context that made them. After a context change the same
// number may belong to another object, so old names must be neither used nor deleted.
bool Alive(std::uint64_t generation) { return gl::Loaded() && gl::Generation() == generation; }

std::string StatusText(GLenum status) {
  switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
      return "incomplete attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
      return "missing attachment";
    case GL_FRAMEBUFFER_UNSUPPORTED:
      return "unsupported format";
    default:
      // Other codes are printed in decimal: GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE, 0x8D56, reads
      // "status 36182".
      return "status " + std::to_string(status);
  }
}

// The caller owns the returned name and must delete it. The renderbuffer stays bound.
GLuint NewDepthBuffer(int width, int height) {
  GLuint depth = 0;
  gl::api.GenRenderbuffers(1, &depth);
  gl::api.BindRenderbuffer(GL_RENDERBUFFER, depth);
  gl::api.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  return depth;
}

// The bound framebuffer's status; false with `error` naming the target when it cannot be drawn to.
bool Complete(const char* what, int width, int height, std::string& error) {
  const GLenum status = gl::api.CheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  // Gives text such as "frame target 1280x720: unsupported format".
  error = std::string(what) + " " + std::to_string(width) + "x" + std::to_string(height) + ": " +
          StatusText(status);
  return false;
}

}  // namespace

bool RenderTarget::Ensure(int width, int height, std::string& error) {
  if (fbo_ && Alive(generation_) && width == width_ && height == height_) return true;
  Release();
  gl::api.GenFramebuffers(1, &fbo_);
  gl::api.GenRenderbuffers(1, &color_);
  gl::api.BindRenderbuffer(GL_RENDERBUFFER, color_);
  gl::api.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  depth_ = NewDepthBuffer(width, height);
  gl::api.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  gl::api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // Recorded before the completeness check because Release deletes only when the generation
  // matches; set later, a failed build would leak its objects.
  generation_ = gl::Generation();
  width_ = width;
  height_ = height;
  if (!Complete("frame target", width, height, error)) {
    Release();
    return false;
  }
  return true;
}

void RenderTarget::Release() {
  // When the context is gone or replaced, the names are just forgotten. Zeroing them also makes a
  // repeated call harmless.
  if (fbo_ && Alive(generation_)) {
    gl::api.DeleteFramebuffers(1, &fbo_);
    gl::api.DeleteRenderbuffers(1, &color_);
    gl::api.DeleteRenderbuffers(1, &depth_);
  }
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool TextureTarget::Ensure(int width, int height, std::string& error) {
  if (fbo_ && Alive(generation_) && width == width_ && height == height_) return true;
  Release();
  gl::api.GenTextures(1, &texture_);
  gl::api.BindTexture(GL_TEXTURE_2D, texture_);
  // The null pointer reserves storage without filling it, so the contents are undefined until
  // something is drawn or cleared.
  gl::api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // There is only one mip level, and GL's default minifying filter expects a full chain. Without
  // this line the texture would be incomplete and could not be sampled properly.
  gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::api.BindTexture(GL_TEXTURE_2D, 0);
  depth_ = NewDepthBuffer(width, height);
  gl::api.GenFramebuffers(1, &fbo_);
  gl::api.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  gl::api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // As in RenderTarget, this must precede the check so that a failed build can be deleted.
  generation_ = gl::Generation();
  width_ = width;
  height_ = height;
  if (!Complete("texture target", width, height, error)) {
    Release();
    return false;
  }
  return true;
}

void TextureTarget::Release() {
  if (fbo_ && Alive(generation_)) {
    gl::api.DeleteFramebuffers(1, &fbo_);
    gl::api.DeleteTextures(1, &texture_);
    gl::api.DeleteRenderbuffers(1, &depth_);
  }
  fbo_ = texture_ = depth_ = 0;
  width_ = height_ = 0;
}

bool ShadowMap::Ensure(int size, std::string& error) {
  if (fbo_ && Alive(generation_) && size == size_) return true;
  Release();
  gl::api.GenTextures(1, &texture_);
  gl::api.BindTexture(GL_TEXTURE_2D, texture_);
  gl::api.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
  // With comparison switched on, linear filtering can blend the results of neighbouring
  // comparisons, which softens shadow edges.
  gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Lookups past the border take the edge texel instead of wrapping round to the far side of the
  // map.
  gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the outcome of reference <= stored depth rather than the depth itself. With
  // 0.4 stored, a reference of 0.3 passes and gives 1, while 0.6 fails and gives 0.
  gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::api.GenFramebuffers(1, &fbo_);
  gl::api.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment, so drawing and reading colour are both turned off. The setting
  // belongs to this framebuffer, which must be bound here.
  const GLenum none = GL_NONE;
  gl::api.DrawBuffers(1, &none);
  gl::api.ReadBuffer(GL_NONE);
  const GLenum status = gl::api.CheckFramebufferStatus(GL_FRAMEBUFFER);
  generation_ = gl::Generation();
  size_ = size;
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "shadow map " + std::to_string(size) + ": " + StatusText(status);
    Release();
    return false;
  }
  return true;
}

void ShadowMap::Release() {
  if (fbo_ && Alive(generation_)) {
    gl::api.DeleteFramebuffers(1, &fbo_);
    gl::api.DeleteTextures(1, &texture_);
  }
  fbo_ = texture_ = 0;
  size_ = 0;
}

}  // namespace engine
