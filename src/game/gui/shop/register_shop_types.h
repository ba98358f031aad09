#pragma once
// The shop's and skin picker's classes, for their templates.
void RegisterShopTypes();
