#pragma once
// The class name of a type without its namespaces ("KodoExtension.GUI.BaseGUI" gives "BaseGUI"):
// screens are named, and their templates found, by it.
#include <string>
#include <typeinfo>

namespace KodoExtension::GUI {

std::string SimpleClassName(const std::type_info& type);

template <class T>
const std::string& SimpleClassNameOf() {
  static const std::string name = SimpleClassName(typeid(T));
  return name;
}

}  // namespace KodoExtension::GUI
