/*
 * Turns a type_info into readable text in two steps. The runtime's name is demangled and its "::"
 * become ".", then the short form is cut from that dotted result, so both share one spelling.
 */
#include "kodo/state/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace KodoExtension {

std::string DottedTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence free as the deleter. The buffer must outlive
  // `raw`, which only views it.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  const std::string_view raw = (status == 0 && demangled) ? demangled.get() : type.name();
  // Copied rather than replaced in place: GCC 12 warns falsely (-Wrestrict) on string::replace.
  std::string name;
  name.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
      name += '.';
      ++i;
    } else {
      name += raw[i];
    }
  }
  return name;
}

std::string SimpleTypeName(const std::type_info& type) {
  const std::string dotted = DottedTypeName(type);
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < dotted.size(); ++i) {
    const char c = dotted[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // Dots between angle brackets sit at depth 1 or more, so template arguments never move the
    // start.
    if (c == '.' && depth == 0) start = i + 1;
  }
  return dotted.substr(start);
}

}  // namespace KodoExtension
