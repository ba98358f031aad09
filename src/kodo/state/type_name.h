#pragma once
// Readable, stable names of C++ types ("NPBot.MoveState"), used as keys and for display.
#include <string>
#include <typeinfo>

namespace KodoExtension {

/// The demangled name of `type` with "::" written as ".". Falls back to the mangled name when the
/// runtime cannot demangle it.
std::string DottedTypeName(const std::type_info& type);
/// The class name without its namespaces: the last "."-separated part outside template arguments
/// ("A.B<C.D>" gives "B<C.D>").
std::string SimpleTypeName(const std::type_info& type);

/// DottedTypeName of T, computed once per type.
template <class T>
const std::string& TypeNameOf() {
  static const std::string name = DottedTypeName(typeid(T));
  return name;
}

}  // namespace KodoExtension
