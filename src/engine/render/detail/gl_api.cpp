/*
 * Fills one process-wide table of GL functions through a loader the caller supplies, and keeps the
 * flavour and a counter that tell the rest of the renderer which context the table belongs to. GL
 * calls go through that table, so Load must succeed before them. GPU objects store the counter
 * when they are made and compare it before deleting.
 */
#include "engine/render/detail/gl_api.h"

namespace engine::gl {

Api api;

namespace {

struct State {
  Flavor flavor = Flavor::None;
  std::uint64_t generation = 0;
};
State state;

}  // namespace

bool Load(ProcLoader loader, Flavor flavor, std::string& error) {
  // Filled aside and copied over only when complete; a failure clears the shared table as well,
  // even one loaded earlier.
  Api loaded;
  std::string missing;
  // A cast from a data pointer to a function pointer: what every GL loader does.
#define VL_GL_LOAD(type, name, symbol)                   \
  loaded.name = reinterpret_cast<type>(loader(#symbol)); \
  if (!loaded.name) missing += (missing.empty() ? "" : ", ") + std::string(#symbol);
  VL_GL_FUNCTIONS(VL_GL_LOAD)
#undef VL_GL_LOAD
  if (!missing.empty()) {
    error = "GL functions missing: " + missing;
    Unload();
    return false;
  }
  api = loaded;
  state.flavor = flavor;
  // Unload leaves this count alone, so an object made under count 1 still differs after a reload
  // makes it 2.
  ++state.generation;
  return true;
}

void Unload() {
  api = Api{};
  state.flavor = Flavor::None;
}

bool Loaded() { return state.flavor != Flavor::None; }
Flavor CurrentFlavor() { return state.flavor; }
std::uint64_t Generation() { return state.generation; }

const char* ShaderPrefix() {
  if (state.flavor == Flavor::Es3) {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
           "sampler2D;\nprecision highp sampler2DShadow;\n";
  }
  return "#version 330 core\n";
}

std::string TakeError() {
  if (!Loaded()) return {};
  std::string first;
  // GL can hold several error flags, one per call; the bound ends the loop if the driver keeps
  // reporting errors.
  for (int guard = 0; guard < 16; ++guard) {
    const GLenum e = api.GetError();
    if (e == GL_NO_ERROR) break;
    if (!first.empty()) continue;
    switch (e) {
      case GL_INVALID_ENUM:
        first = "GL_INVALID_ENUM";
        break;
      case GL_INVALID_VALUE:
        first = "GL_INVALID_VALUE";
        break;
      case GL_INVALID_OPERATION:
        first = "GL_INVALID_OPERATION";
        break;
      case GL_INVALID_FRAMEBUFFER_OPERATION:
        first = "GL_INVALID_FRAMEBUFFER_OPERATION";
        break;
      case GL_OUT_OF_MEMORY:
        first = "GL_OUT_OF_MEMORY";
        break;
      default:
        first = "GL error " + std::to_string(e);
        break;
    }
  }
  return first;
}

}  // namespace engine::gl
