// Expect: blocked <bullet/btBulletDynamicsCommon.h>
#include <bullet/btBulletDynamicsCommon.h>
