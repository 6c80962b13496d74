/*
 * Checks how an input field cleans text, takes typed keys while focused, and shows focus,
 * selection and caret. Typed text is queued on the scripted input and reaches the field when the
 * next frame runs, so each test types, runs a frame and then looks. The field's own text is kept
 * apart from what its text component displays, which may carry a caret.
 */
#include "gui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/Text.h"
#include "platform/gui/UiFixture.h"

namespace mt {
namespace {

class InputFieldTest : public UiFixture {
 protected:
  InputFieldTest() {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* box = MakeElement(canvas, "Field", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    field = box->AddComponent<InputField>();
    field->textComponent = box->CreateChild("Text")->AddComponent<Text>();
    // Counted in code points, not bytes.
    field->characterLimit = 5;
    // Records the text of each finished edit, so the tests can check both that the event fired and
    // how often.
    field->onEndEdit.AddListener([this](std::string text) { ended.push_back(std::move(text)); });
    app.RunFrame();
  }

  InputField* field = nullptr;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, CleanDropsControlsAndBrokenBytesAndCountsCodePoints) {
  // A limit of 0 means no limit. The third case keeps three code points although they take 3 + 3 +
  // 4 = 10 bytes.
  const struct { std::string in; int limit; std::string out; } cases[] = {
      {"abc", 0, "abc"},
      {"a\nb\tc\x7f", 0, "abc"},
      {"미나🌊xyz", 3, "미나🌊"},
      {"ok\xff\xc3", 0, "ok"},           // a stray byte and a cut-off sequence
      {"\xed\xa0\x80x", 0, "x"},         // an encoded surrogate
      {"\xc0\xafz", 0, "z"},             // an overlong slash
      {"\xe2\x80\xa8line", 0, "line"},   // a line separator
  };
  for (const auto& c : cases) EXPECT_EQ(InputField::Clean(c.in, c.limit), c.out) << c.in;
  EXPECT_EQ(InputField::CodePoints("미나🌊a"), 4);
}

TEST_F(InputFieldTest, FocusedItTakesTypingBackspaceAndEnterInTheOrderTyped) {
  // Typed without focus, these keys are dropped and not saved up: they do not turn up after the
  // field is activated below.
  script.TypeText("ignored");
  app.RunFrame();
  EXPECT_EQ(field->text(), "");

  field->ActivateInputField();
  script.TypeText("Zé🌊 long");
  app.RunFrame();
  EXPECT_EQ(field->text(), "Zé🌊 l");  // five code points
  script.TypeText("\b\b");
  app.RunFrame();
  EXPECT_EQ(field->text(), "Zé🌊");  // the emoji's four bytes stay whole
  // Step by step: Backspace removes the emoji, x is added, then two Backspaces remove x and é,
  // leaving Z. Handling the Backspaces first would leave x instead.
  script.TypeText("\bx\b\b");  // in the order typed
  app.RunFrame();
  EXPECT_EQ(field->text(), "Z");
  script.TypeText("é");
  app.RunFrame();
  EXPECT_EQ(field->text(), "Zé");
  EXPECT_TRUE(ended.empty());

  // Enter ends the edit at once, so the letters typed after it in the same frame do not reach the
  // text.
  script.TypeText("\nafter");
  app.RunFrame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Zé"}));
  EXPECT_EQ(field->textComponent->text(), "Zé");  // no caret once the edit ended
}

TEST_F(InputFieldTest, FocusSelectsTheWholeTextSoTheFirstKeyReplacesIt) {
  GameObject* focusMark = field->gameObject().CreateChild("Focus");
  GameObject* selectionMark = field->gameObject().CreateChild("Selection");
  field->focusMark = focusMark;
  field->selectionMark = selectionMark;
  // Each row starts from a fully selected "abc"; the columns are the keys typed, the text
  // afterwards and whether the field keeps its focus.
  const struct { const char* typed; const char* text; bool focused; } cases[] = {
      {"xy", "xy", true},      // typing replaces the selected text
      {"\b", "", true},        // Backspace clears it
      {"\bq", "q", true},      // ... and what follows goes on
      {"\n", "abc", false},    // Enter keeps it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    field->SetText("abc");
    field->ActivateInputField();
    EXPECT_TRUE(field->isAllSelected());
    // The marks switch on with the activation itself, before a frame has run.
    EXPECT_TRUE(focusMark->activeSelf());
    EXPECT_TRUE(selectionMark->activeSelf());
    script.TypeText(c.typed);
    app.RunFrame();
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(field->isFocused(), c.focused);
    // Whatever the key, the selection is gone afterwards, while the focus mark goes only with the
    // focus.
    EXPECT_FALSE(field->isAllSelected());
    EXPECT_FALSE(selectionMark->activeSelf());
    EXPECT_EQ(focusMark->activeSelf(), c.focused);
    // Ends the focus the row may have left, so the next activation selects the whole text anew.
    field->DeactivateInputField();
  }
  // A caret shows while focused, blinking (half a second on, half off).
  field->SetText("abc");
  field->ActivateInputField();
  bool caret = false, none = false;
  // The caret is a bar appended to the displayed text. The loop must be long enough to see it both
  // on and off; at 60 frames a second, 70 frames cover a little more than one full blink.
  for (int frame = 0; frame < 70; ++frame) {
    app.RunFrame();
    caret = caret || field->textComponent->text() == "abc|";
    none = none || field->textComponent->text() == "abc";
  }
  EXPECT_TRUE(caret);
  EXPECT_TRUE(none);
}

TEST_F(InputFieldTest, NotInteractableItCannotBeFocused) {
  // The activation is refused quietly, and the field simply stays unfocused.
  field->interactable = false;
  field->ActivateInputField();
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace mt
