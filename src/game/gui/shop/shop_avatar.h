#pragma once
// Icons of shop records: a record whose Avatar names no picture shows the screen's placeholder,
// logged once per record and field.
#include <string>

#include "engine/ui/image.h"

class BaseData;

/// The sprite `path` when its picture exists; otherwise `placeholder` (and one line naming `owner`,
/// the record or catalogue, and `field`).
const std::string& AvatarOr(const std::string& path, const std::string& placeholder, const BaseData& owner,
                            const char* field);
void ShowAvatar(engine::ui::Image* image, const BaseData& owner, const std::string& placeholder);
