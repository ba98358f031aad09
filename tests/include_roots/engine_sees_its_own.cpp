// Expect: compiles
// The engine's own files reach each other, their private parts and the libraries behind them.
#include "engine/core/log.h"
#include "engine/physics/detail/bullet.h"
#include "engine/render/detail/gl_api.h"
