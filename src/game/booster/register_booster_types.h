#pragma once
// Registers the booster kinds (data assets, after RegisterGameDataTypes), the booster pickups and
// popup blocks, and the rider's boost trail. Safe to call more than once.
void RegisterBoosterTypes();
