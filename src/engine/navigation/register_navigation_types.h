#pragma once
// Registers the navigation components with the class registry so templates can author them (JSON
// field names are the C++ field names). Safe to call more than once.
namespace engine {

void RegisterNavigationTypes();

}  // namespace engine
