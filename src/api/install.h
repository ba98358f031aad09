#pragma once
// Registers the service layer's component classes with the type registry, under their class names,
// so templates can name them. The app calls it once before it loads anything; again is harmless.
namespace API {

void RegisterTypes();

}  // namespace API
