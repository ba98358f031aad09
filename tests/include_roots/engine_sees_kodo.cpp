// Expect: missing kodo/core/singleton.h
#include "kodo/core/singleton.h"
