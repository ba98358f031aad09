// Expect: missing npbot/bot/parkour_bot.h
#include "npbot/bot/parkour_bot.h"
