// Expect: compiles
// The top layer reaches every layer, and the engine's public headers stand without Bullet or GL.
#include "api/ads/ad_info.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/window.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/datas/buy_type.h"
#include "kodo/core/singleton.h"
#include "npbot/bot/parkour_bot.h"
