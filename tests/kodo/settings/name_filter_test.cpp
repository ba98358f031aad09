#include "kodo/settings/name_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KodoExtension::NameFilter;

TEST(NameFilterTest, HostileNamesKeepOnlyWhatDrawsAsItself) {
  using namespace std::string_literals;
  const struct {
    std::string name;
    std::string kept;
  } cases[] = {
      {"Rider7", "Rider7"},
      {"騎士 Ана ñ", "騎士 Ана ñ"},
      {"Ri\0der"s, "Rider"},               // NUL
      {"\x01\x1b[31mRed\x7f", "[31mRed"},  // C0 (ESC of a terminal colour) and DEL
      {"A\xC2\x85"
       "B\xC2\x9B"
       "C",
       "ABC"},  // C1: NEL, CSI
      {"Ab\xE2\x80\xAE"
       "cd",
       "Abcd"},  // U+202E right-to-left override
      {"\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9\xD8\x9C"
       "x",
       "x"},  // marks, isolates
      {"a\xE2\x80\x8B"
       "b\xE2\x80\x8D"
       "c\xEF\xBB\xBF"
       "d\xC2\xAD"
       "e",
       "abcde"},             // zero-width, BOM, soft hyphen
      {"\xE3\x85\xA4", ""},  // Hangul filler: a blank-looking name
      {"x\xF3\xA0\x80\x81\xEF\xB8\x8F"
       "y",
       "xy"},  // tag character, variation selector
      {"a\xEF\xBF\xBE"
       "b",
       "ab"},                                    // noncharacter
      {"bad\xFF\xC3(utf8\xE2\x82", "bad(utf8"},  // broken bytes, a cut-off sequence at the end
      {"\xC0\xAF"
       "x\xED\xA0\x80",
       "x"},  // overlong '/', a surrogate
      {"<color=red>Ana</color>", "Ana"},
      {"<b><size=80>BIG</size></b>", "BIG"},
      {"<<b>color=red>x", "x"},      // markup that forms once the inner tag is gone
      {"<co\x01lor=red>x", "x"},     // ... or once a control character is gone
      {"I <3 bikes", "I <3 bikes"},  // a lone '<' is not markup
      {"a<>b > c", "a<>b > c"},
      {"  \t Ana\xC2\xA0\xC2\xA0 Bo\xE3\x80\x80 ", "Ana Bo"},  // other spaces, runs and ends
      {"\xE2\x80\xAE\xE2\x80\xAE", ""},
      {"<i></i>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    EXPECT_EQ(NameFilter::Clean(c.name, 0), c.kept);
  }
}

TEST(NameFilterTest, CapCountsCharactersAndTrimsWhatTheCutLeaves) {
  EXPECT_EQ(NameFilter::Clean("abcdefghijklmnopqrstuvwxyz", 16), "abcdefghijklmnop");
  EXPECT_EQ(NameFilter::Clean("騎士騎士騎士騎士騎士騎士騎士騎士騎士", 16),
            "騎士騎士騎士騎士騎士騎士騎士騎士");
  EXPECT_EQ(NameFilter::Clean("abcdefghijklmno pq", 16), "abcdefghijklmno");
  EXPECT_EQ(NameFilter::Clean("\xE2\x80\xAE"
                              "abc",
                              3),
            "abc")
      << "the cap applies after filtering";
  // A store edited by hand may hold megabytes: only the start is looked at.
  EXPECT_EQ(NameFilter::Clean(std::string(10'000'000, 'x'), 16), std::string(16, 'x'));
  EXPECT_EQ(NameFilter::Clean(std::string(10'000'000, '<'), 16), std::string(16, '<'));
}

}  // namespace
