/*
 * Compiles a vertex and a fragment source, links them and keeps the program id with the context
 * generation it was made in. Each stage gets the flavour's prefix put in front, so the sources
 * must not carry a version line. A failure at any step frees what was made so far, returns the
 * driver's log in the error and leaves the object invalid.
 */
#include "engine/render/detail/gl_program.h"

#include <vector>

namespace engine {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  gl::api.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating zero. At least one zeroed char is kept, so an empty log
  // still reads as an empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
  gl::api.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  gl::api.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
  gl::api.GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& log) {
  const GLuint shader = gl::api.CreateShader(kind);
  // The prefix goes first because GLSL wants the version line ahead of other code; the null
  // lengths below mean both strings end in a zero.
  const char* parts[] = {gl::ShaderPrefix(), source};
  gl::api.ShaderSource(shader, 2, parts, nullptr);
  gl::api.CompileShader(shader);
  GLint ok = 0;
  gl::api.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log = ShaderLog(shader);
    gl::api.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  // The old program goes first, so a failed rebuild leaves id 0 and not the previous shader.
  Release();
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    error = std::string("shader \"") + name + "\": vertex stage: " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    gl::api.DeleteShader(vs);
    error = std::string("shader \"") + name + "\": fragment stage: " + log;
    return false;
  }
  const GLuint program = gl::api.CreateProgram();
  gl::api.AttachShader(program, vs);
  gl::api.AttachShader(program, fs);
  gl::api.LinkProgram(program);
  // An attached shader is only marked here; GL frees it when the program is deleted.
  gl::api.DeleteShader(vs);
  gl::api.DeleteShader(fs);
  GLint ok = 0;
  gl::api.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string("shader \"") + name + "\": link: " + ProgramLog(program);
    gl::api.DeleteProgram(program);
    return false;
  }
  id_ = program;
  generation_ = gl::Generation();
  return true;
}

void GlProgram::Release() {
  // In a newer context the same number may name another program, so a stale id is dropped without
  // a GL call.
  if (id_ && gl::Loaded() && gl::Generation() == generation_) gl::api.DeleteProgram(id_);
  id_ = 0;
}

GLint GlProgram::Uniform(const char* name) const { return gl::api.GetUniformLocation(id_, name); }

}  // namespace engine
