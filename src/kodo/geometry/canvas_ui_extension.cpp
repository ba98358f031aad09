/*
 * Changes UI elements where one setting affects another: a sprite brings its pixel size, and a new
 * pivot needs a new position. It also maps world points to canvas positions. SetSprite decodes the
 * PNG file on each call with a usable name just to learn its size, which matters if it is called
 * often.
 */
#include "kodo/geometry/canvas_ui_extension.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/cpu_image.h"
#include "engine/render/image_file.h"

namespace KodoExtension {

namespace {

// The sprite's pixel size, found as the renderer finds its file.
bool NativeSize(const std::string& sprite, engine::Vector2& out) {
  // front() needs a non-empty name, which SetSprite checks before calling.
  if (sprite.find("..") != std::string::npos || sprite.front() == '/') {
    engine::Log::Error("CanvasUIExtension::SetSprite: \"" + sprite + "\" is not a resource path; size kept");
    return false;
  }
  // "icons/coin" and "icons/coin.png" lead to the same file.
  const bool hasExtension = sprite.size() >= 4 && sprite.compare(sprite.size() - 4, 4, ".png") == 0;
  const std::string file = engine::Resources::root() + "/" + sprite + (hasExtension ? "" : ".png");
  engine::CpuImage image;
  std::string error;
  if (!engine::LoadPngFile(file, image, error)) {
    engine::Log::Error("CanvasUIExtension::SetSprite: sprite \"" + sprite + "\": " + error + "; size kept");
    return false;
  }
  out = {static_cast<float>(image.width), static_cast<float>(image.height)};
  return true;
}

}  // namespace

void CanvasUIExtension::SetSprite(engine::ui::Image& image, const std::string& sprite) {
  // Assigned before the size is looked up, so a file that cannot be read still changes the sprite
  // name and leaves the rectangle alone.
  image.sprite = sprite;
  engine::Vector2 size;
  if (sprite.empty() || !NativeSize(sprite, size)) return;
  engine::ui::RectTransform& rect = engine::ui::RectTransform::Require(image.sceneObject());
  // Bringing both anchors to one point makes the size delta the full size, rather than an addition
  // to a stretched span.
  rect.SetAnchorMax(rect.anchorMin);
  rect.SetSizeDelta(size);
}

void CanvasUIExtension::SetAlpha(engine::ui::Graphic& graphic, float alpha) {
  engine::Color c = graphic.color;
  c.a = alpha;
  graphic.SetColor(c);
}

void CanvasUIExtension::SetPivot(engine::ui::RectTransform* rectTransform, engine::Vector2 pivot) {
  if (!rectTransform) return;
  const engine::Vector2 size = rectTransform->rect().size();
  // For a width of 100 and a pivot x going from 0 to 0.5, delta is -0.5 and shift -50, so the
  // anchored position moves by +50.
  const engine::Vector2 delta = rectTransform->pivot - pivot;
  const engine::Vector2 shift{size.x * delta.x, size.y * delta.y};
  // The transform follows the pivot point, so moving the anchored position by the same amount keeps
  // the rectangle where it was.
  rectTransform->SetPivot(pivot);
  rectTransform->SetAnchoredPosition(rectTransform->anchoredPosition - shift);
}

engine::Vector2 CanvasUIExtension::ConvertToCanvasAnchorPos(engine::Vector3 worldPosition,
                                                            const engine::Camera& camera,
                                                            const engine::ui::RectTransform& canvasRect) {
  const engine::Vector3 viewport = camera.WorldToViewportPoint(worldPosition);
  const engine::Vector2 size = canvasRect.rect().size();
  // Viewport 0 to 1 becomes an offset from the canvas centre: at a width of 800, 0.5 gives 0 and
  // 0.75 gives 200.
  return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f};
}

}  // namespace KodoExtension
