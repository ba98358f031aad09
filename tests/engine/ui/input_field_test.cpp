/*
 * Checks text entry from focus to the end of an edit, and the UTF-8 helpers for whole characters.
 * A tap focuses the field, es_ passes typed text and keys to it, and the field updates its label
 * and placeholder and raises events that the fixture collects in lists. Text sent without focus is
 * dropped, so tests call Focus before typing.
 */
#include "ui_fixture.h"

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace ui_test {
namespace {

class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* box = Make(*canvas, "Name", {0, 0}, {360, 640}, {400, 80});
    label = Make<Text>(*box, "Text", {0.5f, 0.5f}, {0, 0}, {380, 60});
    hint = Make<Text>(*box, "Placeholder", {0.5f, 0.5f}, {0, 0}, {380, 60});
    // With both texts out of the hit test, a tap on the field lands on the box that carries the
    // InputField.
    label->raycastTarget = hint->raycastTarget = false;
    field = box->sceneObject().AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    // The limit counts code points, not bytes. Single-line rules apply until a test changes
    // lineType.
    field->characterLimit = 16;
    field->onValueChanged.Subscribe([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.Subscribe([this](const std::string& s) { ended.push_back(s); });
    field->onSubmit.Subscribe([this](const std::string& s) { submitted.push_back(s); });
  }
  // The scene outlives these members; teardown ends the edit.
  ~InputFieldTest() override { field->onEndEdit.Clear(); }
  void Focus() { Tap(0, {360, 640}); }

  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> changes, ended, submitted;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndKeepsToSixteenCodePointsOnOneLine) {
  es_->SubmitText("ignored");
  EXPECT_EQ(field->text, "");
  Focus();
  ASSERT_TRUE(field->isFocused());
  es_->SubmitText("玩家");
  // Line feeds and carriage returns are dropped in a single-line field, and the rest of the text
  // is kept.
  es_->SubmitText("Rider\n42\r");
  EXPECT_EQ(field->text, "玩家Rider42");
  EXPECT_EQ(label->text, field->text);
  EXPECT_FALSE(hint->enabled());
  // An insertion that is too long is cut rather than refused: ñ, 🙂 and "abcde" make 7, and 9 + 7 =
  // 16.
  es_->SubmitText("ñ🙂abcdefghij");  // 9 so far; 7 more fit
  EXPECT_EQ(utf8::CodePointCount(field->text), 16u);
  EXPECT_EQ(field->text, "玩家Rider42ñ🙂abcde");
  const std::size_t before = changes.size();
  es_->SubmitText("z");
  EXPECT_EQ(changes.size(), before) << "a full field does not change";
  // Six presses remove e, d, c, b, a and the four-byte 🙂, which leaves ñ at the end.
  es_->SubmitKey(TextKey::Backspace);
  es_->SubmitKey(TextKey::Backspace);
  es_->SubmitKey(TextKey::Backspace);
  es_->SubmitKey(TextKey::Backspace);
  es_->SubmitKey(TextKey::Backspace);
  es_->SubmitKey(TextKey::Backspace);
  EXPECT_EQ(field->text, "玩家Rider42ñ") << "backspace takes whole characters";
  es_->SubmitText("\xff");  // broken UTF-8 is repaired, not stored raw
  EXPECT_TRUE(utf8::IsValid(field->text));
  // On a single line Enter submits and ends the edit, so both events carry the same text.
  es_->SubmitKey(TextKey::Enter);
  EXPECT_FALSE(field->isFocused());
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_EQ(ended, submitted);
  es_->SubmitText("more");
  EXPECT_EQ(field->text, submitted[0]) << "no typing after the edit ended";
}

TEST_F(InputFieldTest, TouchingElsewhereEndsTheEditAndSetTextObeysTheRules) {
  Focus();
  es_->SubmitText("Player00042");
  // The box spans x 160 to 560 and y 600 to 680, so this touch misses it. The edit ends without a
  // submit.
  Tap(1, {50, 50});  // empty screen
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"Player00042"});
  EXPECT_TRUE(submitted.empty());
  field->SetText("two\nlines that are far too long");
  // The newline is removed before the limit applies, so 16 characters of the joined text remain.
  EXPECT_EQ(field->text, "twolines that ar");
  field->SetText("");
  EXPECT_TRUE(hint->enabled());
  field->lineType = LineType::MultiLineNewline;
  Focus();
  es_->SubmitText("a");
  // In this line type Enter adds a newline and the edit goes on, so "b" still arrives and nothing
  // is submitted.
  es_->SubmitKey(TextKey::Enter);
  es_->SubmitText("b");
  EXPECT_EQ(field->text, "a\nb");
  EXPECT_TRUE(submitted.empty());
}

TEST(Utf8Test, CountsAndCutsWholeCodePoints) {
  // The three characters take 1, 3 and 4 bytes, so counting bytes would give 8.
  EXPECT_EQ(utf8::CodePointCount("a玩🙂"), 3u);
  EXPECT_EQ(utf8::Prefix("a玩🙂b", 2), "a玩");
  EXPECT_FALSE(utf8::IsValid("\xc0\xaf"));      // overlong
  EXPECT_FALSE(utf8::IsValid("\xed\xa0\x80"));  // surrogate
  EXPECT_FALSE(utf8::IsValid("\xe7\x8e"));      // cut short
  // The single bad byte becomes U+FFFD, written as three bytes, and its neighbours stay as they
  // were.
  EXPECT_EQ(utf8::Repair("a\xffz"), "a\xEF\xBF\xBDz");
  std::string s = "x🙂";
  // All four bytes of the emoji must go. Removing only the last one would leave invalid UTF-8.
  ASSERT_TRUE(utf8::PopBack(s));
  EXPECT_EQ(s, "x");
}

}  // namespace
}  // namespace ui_test
