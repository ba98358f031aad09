#pragma once
// Base of a vehicle model's animated parts. The vehicle model makes itself their Controller on its first
// frame; a part without one stands still.
#include "engine/core/component.h"
#include "engine/core/object.h"

class BikeModelS;

class BikePart : public engine::Component {
 public:
  engine::Ref<BikeModelS> Controller;
};
