#pragma once
// The sampled route of four control transforms, shared by the Bézier authoring components.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

/// Empty, with an error naming `owner`, unless there are four control points or `count` is below 2.
std::vector<engine::Vector3> BezierRoutePoints(const std::string& owner,
                                               const std::vector<engine::Ref<engine::Transform>>& controls,
                                               int count, bool reverse);
