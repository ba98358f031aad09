// Expect: blocked <GLES3/gl3.h>
#include "engine/render/detail/gpu_mesh.h"
