// Loading fonts, rasterising glyphs into the atlas, and the default font's fallbacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../store/log_capture.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace {

using namespace engine::ui;
using testing_support::LogCapture;

// Pixels of the glyph's atlas slot with any coverage.
int Coverage(const Font& font, const Glyph& g) {
  // A negative page marks a glyph without a bitmap, such as a space, and must not be used to look
  // up a page.
  if (g.page < 0) return 0;
  const engine::CpuImage& page = *font.atlas().page(g.page);
  // Adding 0.5 rounds to the nearest pixel. Without it a product such as 6.9999 would be cut to 6
  // and the count would start one column too early.
  const int x0 = static_cast<int>(g.uvMin.x * static_cast<float>(page.width) + 0.5f);
  const int y0 = static_cast<int>(g.uvMin.y * static_cast<float>(page.height) + 0.5f);
  int covered = 0;
  for (int y = y0; y < y0 + g.height; ++y) {
    for (int x = x0; x < x0 + g.width; ++x) {
      // Pixels take four bytes, with alpha at offset 3. In a page 128 wide, pixel (2, 1) has its
      // alpha at (128 + 2) * 4 + 3 = 523. The comparison adds 1 for any alpha above zero.
      covered += page.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) +
                            static_cast<std::size_t>(x)) *
                               4 +
                           3] > 0;
    }
  }
  return covered;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(font.Load(Font::kSystemFontPath)) << "the CJK font package is missing";
  }
  Font font;
};

TEST_F(FontTest, EveryCharacterOfTheGamesChineseTextsHasAGlyphWithPixels) {
  for (const char* text : {"连接", "断线", "关卡 {0}/{1}", "加载中", "已锁"}) {
    SCOPED_TRACE(text);
    const std::string_view s = text;
    for (std::size_t i = 0; i < s.size();) {
      const char32_t cp = DecodeUtf8(s, i);
      const Glyph* g = font.GetGlyph(cp, 32);
      ASSERT_NE(g, nullptr);
      EXPECT_GT(g->advance, 0) << "U+" << std::hex << static_cast<unsigned>(cp);
      // A space has an advance but no pixels, so the checks below would fail on it.
      if (cp == ' ') continue;
      // Index 0 is the font's glyph for missing characters. It has an advance and may have pixels
      // too, so only the index tells it from a real one.
      EXPECT_NE(g->index, 0) << "U+" << std::hex << static_cast<unsigned>(cp) << " is not in the font";
      // Asking for more than a tenth of the box catches an empty or nearly empty slot while
      // leaving room for thin strokes.
      EXPECT_GT(Coverage(font, *g), g->width * g->height / 10)
          << "U+" << std::hex << static_cast<unsigned>(cp);
    }
  }
}

TEST_F(FontTest, GlyphsAreCachedPerSizeAndOnlyNewOnesTouchTheAtlas) {
  const Glyph* a = font.GetGlyph(U'连', 24);
  // The page's version is taken before the second lookup. It must stay the same on a cache hit and
  // rise when a new glyph is drawn, which is how a change of pixels can be noticed.
  const std::uint64_t version = font.atlas().page(a->page)->version;
  EXPECT_EQ(font.GetGlyph(U'连', 24), a);
  EXPECT_EQ(font.atlas().page(a->page)->version, version) << "a cache hit changed no pixels";
  const Glyph* big = font.GetGlyph(U'连', 48);
  EXPECT_NE(big, a);
  // Twice the size gives twice the advance, give or take a pixel for rounding.
  EXPECT_NEAR(big->advance, a->advance * 2, 1.0f);
  EXPECT_GT(big->height, a->height * 3 / 2);
  EXPECT_GT(font.atlas().page(big->page)->version, version);

  const Glyph* space = font.GetGlyph(U' ', 24);
  EXPECT_EQ(space->page, -1) << "a space has no bitmap";
  EXPECT_GT(space->advance, 0);

  const FontMetrics m = font.Metrics(20);
  EXPECT_GT(m.ascent, 0);
  // Descent is measured downwards from the baseline as a negative number, and layout code
  // subtracts it to get a height.
  EXPECT_LT(m.descent, 0);
  EXPECT_NEAR(m.lineHeight(), font.Metrics(40).lineHeight() / 2, 0.01f);
}

TEST_F(FontTest, KerningPullsPairsTogether) {
  const Glyph& a = *font.GetGlyph(U'A', 40);
  const Glyph& v = *font.GetGlyph(U'V', 40);
  const Glyph& h = *font.GetGlyph(U'H', 40);
  // Negative kerning moves V closer to A. A pair without an adjustment returns exactly 0.
  EXPECT_LT(font.Kerning(a, v, 40), -0.5f);
  EXPECT_EQ(font.Kerning(h, h, 40), 0);
}

TEST(FontAtlasTest, AFullPageStartsAnotherAndOldPagesStayPut) {
  // The small atlas size makes the characters below overflow the first page at 40 px.
  Font font(128);
  ASSERT_TRUE(font.Load(Font::kSystemFontPath));
  const Glyph* first = font.GetGlyph(U'连', 40);
  const engine::CpuImage* page0 = font.atlas().page(0);
  const std::string text = "加载中已锁关卡连接断线一二三四五六七八九十";
  // The results are ignored here: the calls only fill the atlas. 连 occurs in the text again but is
  // already cached.
  for (std::size_t i = 0; i < text.size();) font.GetGlyph(DecodeUtf8(text, i), 40);
  ASSERT_GT(font.atlas().pageCount(), 1);
  // The page pointer taken earlier must stay valid when pages are added, and so must `first`,
  // which is read again below.
  EXPECT_EQ(font.atlas().page(0), page0);
  EXPECT_EQ(first->page, 0);
  EXPECT_GT(Coverage(font, *first), 0) << "the first glyph's pixels survive";
  // 十 is the last character of the text, so its glyph was drawn last and must lie on the newest
  // page.
  const Glyph* last = font.GetGlyph(U'十', 40);
  EXPECT_EQ(last->page, font.atlas().pageCount() - 1);
  EXPECT_LE(last->uvMax.x, 1.0f);
  EXPECT_LE(last->uvMax.y, 1.0f);
  EXPECT_TRUE(font.atlas().HoldsPage(font.atlas().page(1)));
}

TEST(FontLoadTest, AFileThatIsNoFontIsOneErrorAndDrawsNothing) {
  const std::string notAFont = (std::filesystem::temp_directory_path() / "vl-font-test.txt").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(notAFont) << "this is plain text, not a font file";
  const struct {
    std::string path;
    const char* why;
  } cases[] = {{"/nonexistent/fonts/missing.ttf", "cannot open"}, {notAFont, "not a TrueType font"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    Font font;
    EXPECT_FALSE(font.Load(c.path));
    // The message must name both the path and the reason, which tells a missing file from one with
    // the wrong contents.
    EXPECT_TRUE(log.HasError({c.path, c.why}));
    EXPECT_FALSE(font.loaded());
    EXPECT_EQ(font.GetGlyph(U'A', 20), nullptr);
    TextLayout layout;
    // Layout with an unloaded font must not use the null glyphs that GetGlyph returns. It gives no
    // lines at all, not even empty ones.
    layout.Build(font, "连接 ok", 20, {0, 0, 100, 100}, TextAnchor::MiddleCenter, true);
    EXPECT_TRUE(layout.glyphs().empty());
    EXPECT_TRUE(layout.lines().empty());
  }
  std::remove(notAFont.c_str());
}

TEST(FontLoadTest, TheDefaultFontIsReportedOnceWhenMissingAndComesBack) {
  {
    LogCapture log;
    Font::SetDefaultPath("/nonexistent/default.ttc");
    // Default returns a usable reference even when loading failed, so callers test loaded() rather
    // than a pointer.
    EXPECT_FALSE(Font::Default().loaded());
    EXPECT_TRUE(log.HasError({"/nonexistent/default.ttc"}));
    // A fresh capture holds only what is logged from here on, so the error already reported does
    // not count.
    LogCapture again;
    Font::Default();
    EXPECT_TRUE(again.Empty()) << "reported once, not every frame";
  }
  {
    LogCapture log;
    setenv("VL_FONT", "/nonexistent/from-env.ttf", 1);
    Font::SetDefaultPath("");
    EXPECT_FALSE(Font::Default().loaded());
    EXPECT_TRUE(log.HasError({"/nonexistent/from-env.ttf"}));
    // The environment belongs to the whole process. Leaving the variable set would spoil the last
    // check here and any later test that uses the default font.
    unsetenv("VL_FONT");
  }
  Font::SetDefaultPath("");
  // The earlier failures must not stick: once the path is reset, the next call loads the system
  // font.
  EXPECT_TRUE(Font::Default().loaded());
  EXPECT_EQ(Font::Default().path(), Font::kSystemFontPath);
}

}  // namespace
