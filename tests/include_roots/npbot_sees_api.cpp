// Expect: missing api/ads/ad_info.h
#include "api/ads/ad_info.h"
