#pragma once
// Registers every UI component with the class registry so screen templates can author them (JSON field
// names are the C++ field names). Safe to call more than once.
namespace engine::ui {

void RegisterTypes();

}  // namespace engine::ui
