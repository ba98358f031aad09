/*
 * Compares one uniform draw with the ratio: a draw of 0.2 passes a ratio of 0.25.
 */
#include "kodo/collections/random_extension.h"

#include <algorithm>

#include "engine/core/random.h"

namespace KodoExtension {

bool RandomExtension::Bool(float ratio) {
  return engine::Random::Range(0.0f, 1.0f) < std::clamp(ratio, 0.0f, 1.0f);
}

}  // namespace KodoExtension
