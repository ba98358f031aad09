// Expect: missing game/datas/buy_type.h
#include "game/datas/buy_type.h"
