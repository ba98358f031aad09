#pragma once
// Everything needed to create and control tweens.
#include "engine/tween/ease.h"
#include "engine/tween/jump_tweens.h"
#include "engine/tween/path_tweens.h"
#include "engine/tween/sequence.h"
#include "engine/tween/shake_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_tweens.h"
