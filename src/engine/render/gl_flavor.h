#pragma once
// Which GL a context speaks; the rest of GL stays inside the engine (render/detail/gl_api.h).
namespace engine::gl {

enum class Flavor { None, Es3, Core33 };

}  // namespace engine::gl
