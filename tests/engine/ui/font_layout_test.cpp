// Text layout from glyph metrics: line breaks, wrapping and the nine anchors.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace {

using namespace engine::ui;

// Shared by the layout calls and the lookups in Width and LineText. Glyphs are cached per size, so
// another size would yield other pointers and LineText would match nothing.
constexpr int kSize = 20;

class TextLayoutTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests need not check for an
  // unloaded font.
  void SetUp() override { ASSERT_TRUE(font.Load(Font::kSystemFontPath)); }

  // Pen width of a run on one line, kerning included.
  float Width(std::string_view s) {
    float w = 0;
    const Glyph* prev = nullptr;
    // DecodeUtf8 moves `i` past the character it reads, so the loop has no increment of its own.
    for (std::size_t i = 0; i < s.size();) {
      const Glyph* g = font.GetGlyph(DecodeUtf8(s, i), kSize);
      // Kerning belongs to a pair, so the first glyph adds only its advance.
      if (prev) w += font.Kerning(*prev, *g, kSize);
      w += g->advance;
      prev = g;
    }
    return w;
  }
  // Rebuilds a line's text by searching `source` for the first character whose glyph pointer
  // equals the laid-out one. `source` must contain each character expected on the line, since a
  // glyph without a match is silently left out.
  std::string LineText(std::size_t line, std::string_view source) {
    // Glyphs map back to characters through the font: compare glyph pointers.
    std::string out;
    const TextLine& l = layout.lines()[line];
    for (std::size_t k = l.firstGlyph; k < l.firstGlyph + l.glyphCount; ++k) {
      for (std::size_t i = 0; i < source.size();) {
        // Saved before decoding moves `i`, so `i - at` is the character's length in bytes, 3 for a
        // Chinese character.
        const std::size_t at = i;
        if (font.GetGlyph(DecodeUtf8(source, i), kSize) == layout.glyphs()[k].glyph) {
          out.append(source.substr(at, i - at));
          break;
        }
      }
    }
    return out;
  }

  Font font;
  TextLayout layout;
};

TEST_F(TextLayoutTest, LineBreaksStackLinesOneLineHeightApart) {
  layout.Build(font, "ab\n\ncd", kSize, {0, 0, 500, 300}, TextAnchor::UpperLeft, true);
  ASSERT_EQ(layout.lines().size(), 3u);
  const float lh = font.Metrics(kSize).lineHeight();
  // The y axis points up: the first baseline lies one ascent below the box top at 300, and later
  // baselines have smaller values.
  EXPECT_NEAR(layout.lines()[0].baseline, 300 - font.Metrics(kSize).ascent, 1e-3f);
  EXPECT_NEAR(layout.lines()[0].baseline - layout.lines()[1].baseline, lh, 1e-3f);
  EXPECT_NEAR(layout.lines()[1].baseline - layout.lines()[2].baseline, lh, 1e-3f);
  EXPECT_EQ(layout.lines()[1].glyphCount, 0u) << "the empty line";
  EXPECT_EQ(LineText(2, "abcd"), "cd");
  EXPECT_NEAR(layout.lines()[0].width, Width("ab"), 1e-3f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
  // Box widths are measured from text, so the expected breaks hold whatever the font's metrics.
  // With room for "jump an" the whole word "and" moves down. Chinese text may break between
  // characters, and "abcdefgh" splits inside because it has no earlier place to break.
  const struct {
    const char* text;
    float boxWidthOf;  // the box is as wide as this text
    std::vector<std::string> lines;
  } cases[] = {
      {"jump and fly", Width("jump and"), {"jump and", "fly"}},
      {"jump and fly", Width("jump an"), {"jump", "and fly"}},
      {"加载中已锁", Width("加载中"), {"加载中", "已锁"}},
      {"ok 连接断线", Width("ok 连接"), {"ok 连接", "断线"}},
      {"abcdefgh", Width("abcde"), {"abcde", "fgh"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    layout.Build(font, c.text, kSize, {0, 0, c.boxWidthOf, 500}, TextAnchor::UpperLeft, true);
    ASSERT_EQ(layout.lines().size(), c.lines.size());
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      // A break at a space leaves that space on the upper line, so "jump and " is trimmed before
      // the comparison.
      const std::string got = LineText(k, c.text);
      // Trailing spaces stay as glyphs but never count for the width.
      EXPECT_EQ(got.substr(0, got.find_last_not_of(' ') + 1), c.lines[k]);
      EXPECT_NEAR(layout.lines()[k].width, Width(c.lines[k]), 1e-3f);
      EXPECT_LE(layout.lines()[k].width, c.boxWidthOf + 0.01f);
    }
  }
  layout.Build(font, "jump and fly", kSize, {0, 0, Width("jump"), 500}, TextAnchor::UpperLeft, false);
  EXPECT_EQ(layout.lines().size(), 1u) << "no wrapping without `wrap`";
}

TEST_F(TextLayoutTest, TheAnchorPlacesTheBlockInTheBox) {
  const Rect box{10, 20, 300, 200};
  const FontMetrics m = font.Metrics(kSize);
  const float w1 = Width("Stage 12"), w2 = Width("ab");
  // Height from the top of the first line to the bottom of the second. The descent is negative, so
  // subtracting it adds: with ascent 18, descent -5 and line height 24 the block is 24 + 18 + 5 =
  // 47.
  const float block = m.lineHeight() + m.ascent - m.descent;
  for (int a = 0; a < 9; ++a) {
    const auto anchor = static_cast<TextAnchor>(a);
    SCOPED_TRACE(a);
    layout.Build(font, "Stage 12\nab", kSize, box, anchor, true);
    ASSERT_EQ(layout.lines().size(), 2u);
    const engine::Vector2 f = AnchorFraction(anchor);
    EXPECT_NEAR(layout.lines()[0].x, box.x + (box.width - w1) * f.x, 1e-3f);
    EXPECT_NEAR(layout.lines()[1].x, box.x + (box.width - w2) * f.x, 1e-3f);
    // A fraction of 1 puts the block's top at the box top, 20 + 200 = 220, and 0 rests its bottom
    // on y = 20.
    const float top = box.y + (box.height - block) * f.y + block;
    EXPECT_NEAR(layout.lines()[0].baseline, top - m.ascent, 1e-3f);
    EXPECT_NEAR(layout.lines()[1].baseline + m.descent, top - block, 1e-3f);
    EXPECT_EQ(layout.glyphs()[0].x, layout.lines()[0].x);
  }
}

TEST_F(TextLayoutTest, BrokenBytesShowAsTheReplacementCharacter) {
  // 0xC3 opens a two-byte sequence, but "(" cannot continue it. Only the bad byte is replaced and
  // "(" survives, which makes four glyphs.
  layout.Build(font, "a\xC3(b", kSize, {0, 0, 500, 100}, TextAnchor::UpperLeft, true);
  ASSERT_EQ(layout.glyphs().size(), 4u);
  EXPECT_EQ(layout.glyphs()[1].glyph, font.GetGlyph(0xFFFD, kSize));
  std::size_t i = 0;
  EXPECT_EQ(DecodeUtf8("\xE8\xBF\x9E", i), U'连');
  EXPECT_EQ(i, 3u);
  i = 0;
  // The three bytes would encode U+D800. Only one byte is consumed on failure, so a decoding loop
  // still moves forward and tries again at the next byte.
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80", i), U'\xFFFD') << "a surrogate is no character";
  EXPECT_EQ(i, 1u);
}

}  // namespace
