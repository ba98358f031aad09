#pragma once
// The pooled model templates of skin and vehicle records, checked: a record without a template, or a
// template without the model component at its root, is one error line naming the record and `caller`.
#include <string_view>

class BikeModelS;
class CharacterModelS;
class SkinDataS;
class VehicleDataS;

const CharacterModelS* CharacterTemplateOf(const SkinDataS& skin, std::string_view caller);
const BikeModelS* VehicleTemplateOf(const VehicleDataS& bike, std::string_view caller);
