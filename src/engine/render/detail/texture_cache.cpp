/*
 * Hands out GL textures for resource paths and CPU images, creating them on first request. ForPath
 * tries registered targets, then its cache, then the PNG file, and caches failures as the shared
 * placeholder. ForImage keys on the image's address and uploads again when the version or size
 * differs. EndFrame supplies the frame number that ForImage stamps on entries and sweeps out idle
 * ones. Create must run first, with the context current, because the fallbacks white_ and
 * placeholder_ come from it.
 */
#include "engine/render/detail/texture_cache.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/image_file.h"

namespace engine {
namespace {

constexpr std::uint64_t kImageIdleFrames = 300;

bool EndsWith(const std::string& s, const char* suffix) {
  const std::string tail(suffix);
  // The size test comes first because the subtraction would wrap for a string shorter than the
  // suffix.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// 64 x 64 texels in 8 x 8 squares: loud enough to spot from across the course.
CpuImage Checker() {
  CpuImage image;
  image.Resize(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Squares alternate by the parity of their column plus row: x = 9, y = 3 gives 1 + 0, black;
      // x = 9, y = 10 gives 1 + 1, magenta.
      const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = &image.rgba[static_cast<std::size_t>(y * 64 + x) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return image;
}

}  // namespace

void TextureCache::Create() {
  // Must come before generation_ is updated, since Release compares it to tell whether the old
  // textures still exist.
  Release();
  generation_ = gl::Generation();
  CpuImage white;
  white.Resize(1, 1);
  white.rgba = {255, 255, 255, 255};
  white_ = Upload(white, true, 0);
  placeholder_ = Upload(Checker(), true, 0);
  // The two built-in textures are left out of the upload count.
  uploads_ = 0;
}

void TextureCache::Release() {
  // Texture names mean nothing in another context, where deleting them could hit unrelated
  // textures; in that case the names are just forgotten.
  const bool alive = gl::Loaded() && gl::Generation() == generation_;
  auto drop = [alive](GLuint& t) {
    if (t && alive) gl::api.DeleteTextures(1, &t);
    t = 0;
  };
  for (auto& [path, t] : byPath_) {
    // Every path that failed to load shares the placeholder, which is deleted once, at the end.
    // Targets belong to their callers and are not deleted at all.
    if (t != placeholder_) drop(t);
  }
  for (auto& [image, e] : byImage_) drop(e.texture);
  byPath_.clear();
  byImage_.clear();
  targets_.clear();
  drop(white_);
  drop(placeholder_);
}

// Fills a new texture, or respecifies the one passed as reuse so that its name stays the same
// while its size may change. Leaves the texture bound to the active unit.
GLuint TextureCache::Upload(const CpuImage& image, bool mipmaps, GLuint reuse) {
  GLuint t = reuse;
  if (!t) gl::api.GenTextures(1, &t);
  gl::api.BindTexture(GL_TEXTURE_2D, t);
  gl::api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
  if (mipmaps) gl::api.GenerateMipmap(GL_TEXTURE_2D);
  // Samplers decide filtering; these only make the texture complete without one.
  gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  ++uploads_;
  return t;
}

void TextureCache::SetTarget(const std::string& name, GLuint texture) {
  // emplace would keep the old texture for a name already present, so an existing entry is
  // overwritten here.
  if (const auto it = targets_.find(name); it != targets_.end()) {
    it->second = texture;
    return;
  }
  targets_.emplace(name, texture);
}

GLuint TextureCache::ForPath(const std::string& path) {
  if (path.empty()) return white_;
  // Targets take precedence over files and cached textures of the same name.
  if (!targets_.empty()) {
    if (const auto it = targets_.find(path); it != targets_.end()) return it->second;
  }
  if (const auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  const std::string file = Resources::root() + "/" + path + (EndsWith(path, ".png") ? "" : ".png");
  CpuImage image;
  std::string error;
  // Both failing branches below leave this in place, and it is cached like a success, so the path
  // is neither retried nor logged again until Release.
  GLuint t = placeholder_;
  if (path.find("..") != std::string::npos || path.front() == '/') {
    Log::Error("Texture \"" + path + "\": not a resource path; drawn as the placeholder");
  } else if (!LoadPngFile(file, image, error)) {
    Log::Error("Texture \"" + path + "\": " + error + "; drawn as the placeholder");
  } else {
    t = Upload(image, true, 0);
  }
  byPath_.emplace(path, t);
  return t;
}

GLuint TextureCache::ForImage(const CpuImage& image) {
  // An image with no area, or with fewer bytes than its size calls for, is drawn white, as GL
  // would read past the end of the buffer.
  if (image.width < 1 || image.height < 1 ||
      image.rgba.size() <
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return white_;
  }
  ImageEntry& e = byImage_[&image];
  e.lastUsed = frame_;
  if (e.texture && e.version == image.version && e.width == image.width && e.height == image.height) {
    return e.texture;
  }
  // With the size unchanged the existing storage is overwritten. Replacing level 0 is enough
  // because image textures are made without mipmaps.
  if (e.texture && e.width == image.width && e.height == image.height) {
    gl::api.BindTexture(GL_TEXTURE_2D, e.texture);
    gl::api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::api.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                          image.rgba.data());
    ++uploads_;
  } else {
    e.texture = Upload(image, false, e.texture);
  }
  e.version = image.version;
  e.width = image.width;
  e.height = image.height;
  return e.texture;
}

void TextureCache::EndFrame(std::uint64_t frame) {
  frame_ = frame;
  if (frame % 60 != 0) return;
  const bool alive = gl::Loaded() && gl::Generation() == generation_;
  std::erase_if(byImage_, [&](auto& kv) {
    // Sweeps run on every 60th frame, so an entry lives somewhat longer than the limit: last used
    // at 10, it survives frame 300 (290 idle) and goes at 360 (350 idle). The subtraction is
    // unsigned, so frame numbers must not run backwards.
    if (frame - kv.second.lastUsed < kImageIdleFrames) return false;
    if (alive && kv.second.texture) gl::api.DeleteTextures(1, &kv.second.texture);
    return true;
  });
}

int TextureCache::TakeUploads() {
  const int n = uploads_;
  uploads_ = 0;
  return n;
}

}  // namespace engine
