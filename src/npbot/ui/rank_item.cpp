#include "npbot/ui/rank_item.h"

#include <charconv>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/utf8.h"
#include "npbot/common/log_once.h"

namespace NPBot {
namespace {

// Numbers go through a stack buffer into the text's own storage: a refresh of the board allocates nothing.
void SetNumber(engine::ui::Text* text, int value) {
  if (!text) return;
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text->text.assign(digits, end);
}

void ToUpperAscii(std::string& s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

}  // namespace

void RankItem::OnCreate() {
  const std::string where = "RankItem on \"" + sceneObject().name() + "\": ";
  if (!orderText) LogOnce::Error(where + "orderText is not set");
  if (!nameText) LogOnce::Error(where + "nameText is not set");
  if (!stageText) LogOnce::Error(where + "stageText is not set");
  if (!bgImage) LogOnce::Error(where + "bgImage is not set");
  if (!topImage && !topSprites.empty()) LogOnce::Error(where + "topImage is not set; places show numbers");
}

void RankItem::SetData(const ProfileData* data, int index) {
  ItemView<const ProfileData*>::SetData(data, index);
  if (!data) return;
  SetNumber(orderText.Get(), index + 1);
  ShowName(data->Name);
  SetNumber(stageText.Get(), data->Stage() + 1);
  engine::ui::Image* top = topImage.Get();
  const bool medal = top && index >= 0 && static_cast<std::size_t>(index) < topSprites.size();
  if (top) {
    if (medal) top->sprite = topSprites[static_cast<std::size_t>(index)];
    top->sceneObject().SetActive(medal);
  }
  if (engine::ui::Text* order = orderText.Get()) order->sceneObject().SetActive(!medal);
  if (engine::ui::Image* bg = bgImage.Get()) {
    bg->sprite = data->IsPlayer ? playerBgSprite : botBgSprite;
    bg->color = data->IsPlayer ? playerBgColor : botBgColor;
  }
}

void RankItem::ShowName(const std::string& name) {
  engine::ui::Text* text = nameText.Get();
  if (!text) return;
  std::string& shown = text->text;
  shown.assign(name);
  if (UpperCase) ToUpperAscii(shown);
  const engine::ui::Canvas* canvas = text->rectTransform().rootCanvas();
  FitOneLine(shown, text->fontSize, text->rectTransform().rect().width,
             canvas ? canvas->scaleFactor() : 1.0f);
}

bool RankItem::FitOneLine(std::string& text, int fontSize, float width, float canvasScale) {
  using engine::ui::Font;
  using engine::ui::Glyph;
  Font& font = Font::Default();
  if (text.empty() || !font.loaded()) return false;
  // The renderer's own sizes (ui_draw): rasterised at the on-screen size, the box scaled to match.
  const float size = static_cast<float>(std::max(fontSize, 1));
  const int pixels = Font::ClampPixelSize(static_cast<int>(std::lround(size * canvasScale)));
  const float limit = std::max(width, 0.0f) * static_cast<float>(pixels) / size;
  // The layout breaks a line once a glyph ends past the box by more than this.
  constexpr float kSlack = 0.01f;

  // Pen after each character, as the layout advances it (kerning with the previous glyph included).
  const Glyph* prev = nullptr;
  float pen = 0;
  std::size_t fitEnd = 0;  // bytes of the longest prefix that leaves room for the ellipsis
  const Glyph* dot = font.GetGlyph(U'\u2026', pixels);
  const bool oneGlyph = dot && dot->index != 0;
  if (!oneGlyph) dot = font.GetGlyph(U'.', pixels);
  if (!dot) return false;
  const float dotKern = oneGlyph ? 0.0f : font.Kerning(*dot, *dot, pixels);
  const float ellipsisWidth = oneGlyph ? dot->advance : 3 * dot->advance + 2 * dotKern;
  bool overflows = false;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = engine::ui::utf8::Decode(text, i);
    if (cp == '\n' || cp == '\r') {
      // One line only: what follows a break counts as not fitting.
      overflows = true;
      break;
    }
    if (cp == '\t') cp = ' ';
    const Glyph* g = font.GetGlyph(cp, pixels);
    if (!g) return false;
    const float step = g->advance + (prev ? font.Kerning(*prev, *g, pixels) : 0.0f);
    if (cp != ' ' && pen + step > limit + kSlack) {
      overflows = true;
      break;
    }
    pen += step;
    prev = g;
    if (cp != ' ') {
      const float withEllipsis = pen + font.Kerning(*g, *dot, pixels) + ellipsisWidth;
      if (withEllipsis <= limit + kSlack) fitEnd = i;
    }
  }
  if (!overflows) return false;
  text.resize(fitEnd);
  text += oneGlyph ? "\u2026" : "...";
  return true;
}

}  // namespace NPBot
