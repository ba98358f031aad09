// Expect: missing btBulletDynamicsCommon.h
#include "engine/physics/detail/bullet.h"
