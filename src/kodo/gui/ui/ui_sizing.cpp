/*
 * Resizes an image to its sprite's pixel size, keeping the sizes read from PNG files in a map so
 * that later calls skip the disk.
 */
#include "kodo/gui/ui/ui_sizing.h"

#include <string>
#include <unordered_map>

#include "engine/assets/resources.h"
#include "engine/render/image_file.h"
#include "engine/ui/rect_transform.h"

namespace KodoExtension::GUI {

namespace {

struct PixelSize {
  int w = 0, h = 0;
  bool ok = false;
};

const PixelSize& SizeOf(const std::string& sprite) {
  // Keyed by the file, so tests that move the asset root never read a stale size.
  static std::unordered_map<std::string, PixelSize> cache;
  const std::string file =
      engine::Resources::root() + "/" + sprite + (sprite.ends_with(".png") ? "" : ".png");
  auto [it, added] = cache.try_emplace(file);
  // A failed read stays in the cache with ok false: the file is not tried again, and images using
  // it keep their size even if it appears later.
  if (added) it->second.ok = engine::ReadPngSize(file, it->second.w, it->second.h);
  return it->second;
}

}  // namespace

void SetNativeSize(engine::ui::Image& image) {
  if (image.sprite.empty() || !image.hasRectTransform()) return;
  const PixelSize& size = SizeOf(image.sprite);
  if (!size.ok) return;
  image.rectTransform().SetSizeDelta({static_cast<float>(size.w), static_cast<float>(size.h)});
}

}  // namespace KodoExtension::GUI
