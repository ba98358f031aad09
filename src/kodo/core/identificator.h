#pragma once
// A random identifier record: 128 random bits as 32 lower-case hexadecimal digits, no separators.
#include <string>

#include "engine/assets/type_registry.h"

namespace KodoExtension {

struct Identificator {
  std::string UniqueID;

  /// Draws a fresh UniqueID from std::random_device.
  void ResetID();

  static void Reflect(engine::TypeBuilder<Identificator>& t) {
    t.Field("UniqueID", &Identificator::UniqueID);
  }
};

}  // namespace KodoExtension
