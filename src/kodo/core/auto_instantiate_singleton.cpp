/*
 * Builds the scene object's name, for example "[Kodo Extension] KodoEManager" for the KodoEManager
 * singleton.
 */
#include "kodo/core/auto_instantiate_singleton.h"

#include "kodo/state/type_name.h"

namespace KodoExtension {

std::string AutoSingletonObjectName(const std::type_info& type) {
  return "[Kodo Extension] " + SimpleTypeName(type);
}

}  // namespace KodoExtension
