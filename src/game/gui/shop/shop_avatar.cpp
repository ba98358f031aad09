/*
 * Picks the sprite path for a record's icon: its own when a picture file exists under the resource
 * root, else the placeholder. Answers are cached by path, and misses go to one LogOnce shared by
 * all callers.
 */
#include "game/gui/shop/shop_avatar.h"

#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "game/datas/base_data.h"

namespace {

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A list redrawn on every tab switch asks again and again: each path is looked for once per run.
bool PictureExists(const std::string& path) {
  static std::unordered_map<std::string, bool> known;
  if (auto it = known.find(path); it != known.end()) return it->second;
  // With an error code the check returns false on a file system error instead of throwing.
  std::error_code ec;
  const std::string file = engine::Resources::root() + "/" + path + (EndsWith(path, ".png") ? "" : ".png");
  const bool exists = std::filesystem::is_regular_file(file, ec);
  // Misses are kept too, so a picture added during the run stays unseen.
  known.emplace(path, exists);
  return exists;
}

engine::LogOnce told;

}  // namespace

// Returns a reference to one of its arguments, so both strings must outlive the use of the result.
const std::string& AvatarOr(const std::string& path, const std::string& placeholder, const BaseData& owner,
                            const char* field) {
  if (!path.empty() && PictureExists(path)) return path;
  told.Error(owner.ID + "." + field, [&] {
    return "Shop: \"" + owner.ID + "\" (" + owner.path() + ") " + field +
           (path.empty() ? std::string(" is empty") : " \"" + path + "\" has no picture") +
           "; a placeholder is shown";
  });
  return placeholder;
}

void ShowAvatar(engine::ui::Image* image, const BaseData& owner, const std::string& placeholder) {
  if (image) image->sprite = AvatarOr(owner.Avatar, placeholder, owner, "Avatar");
}
