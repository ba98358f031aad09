// Expect: blocked <GLES3/gl3.h>
#include <GLES3/gl3.h>
