#pragma once
// A linked GL program built from one vertex and one fragment source written for both GL flavours
// (the version line and precisions are prepended here). Freed only into the context it was made in.
#include <string>

#include "engine/render/detail/gl_api.h"

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram() { Release(); }
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// false with `error` holding the compiler's or linker's log, prefixed with `name`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Release();
  bool valid() const { return id_ != 0; }
  GLuint id() const { return id_; }
  /// -1 when the program has no such active uniform (GL ignores sets of -1).
  GLint Uniform(const char* name) const;
  void Use() const { gl::api.UseProgram(id_); }

 private:
  GLuint id_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace engine
