// Expect: missing btBulletDynamicsCommon.h
#include <btBulletDynamicsCommon.h>
