#include "kodo/gui/simple_class_name.h"

#include "kodo/state/type_name.h"

namespace KodoExtension::GUI {

std::string SimpleClassName(const std::type_info& type) {
  const std::string dotted = DottedTypeName(type);
  // The last "."-separated part outside template arguments.
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < dotted.size(); ++i) {
    const char c = dotted[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (c == '.' && depth == 0) start = i + 1;
  }
  return dotted.substr(start);
}

}  // namespace KodoExtension::GUI
