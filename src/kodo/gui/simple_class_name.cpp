/*
 * Delegates to SimpleTypeName, so both give the same name for a type.
 */
#include "kodo/gui/simple_class_name.h"

#include "kodo/state/type_name.h"

namespace KodoExtension::GUI {

std::string SimpleClassName(const std::type_info& type) { return SimpleTypeName(type); }

}  // namespace KodoExtension::GUI
