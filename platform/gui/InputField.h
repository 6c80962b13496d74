#pragma once

#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Event.h"
#include "gui/PointerHandler.h"

namespace mt {

class GameObject;
class Text;

/// A one-line text entry: a click focuses it; while focused it takes the typed text
/// (Input::typedText) in order: '\b' deletes the last character, '\n' (Enter) ends the
/// edit. Control characters never enter, and the text is kept to characterLimit
/// Unicode code points. The text shows in textComponent with a blinking caret while
/// focused, the placeholder while empty. Focusing selects the whole text, so the first key
/// typed replaces it (Backspace clears it, Enter keeps it).
class InputField : public Component, public PointerHandler {
 public:
  /// The label showing the text (editor).
  Text* textComponent = nullptr;
  /// The label shown while the text is empty (optional, editor).
  Text* placeholder = nullptr;
  /// Shown only while focused, e.g. a coloured frame (optional, editor).
  GameObject* focusMark = nullptr;
  /// Shown only while the whole text is selected, behind the text (optional, editor).
  GameObject* selectionMark = nullptr;
  /// Most code points the text may hold (0: no limit).
  int characterLimit = 32;
  /// When false a click does not focus it.
  bool interactable = true;
  /// Raised with the text after every change made by typing.
  Event<std::string> onValueChanged;
  /// Raised with the text when an edit ends with Enter.
  Event<std::string> onEndEdit;

  /// The text (UTF-8).
  const std::string& text() const { return text_; }
  /// Sets the text without raising events; control characters are dropped, the rest cut to the limit.
  void SetText(std::string_view value);
  /// True while it takes typing.
  bool isFocused() const { return focused_; }
  /// True from the focus until the first key: the next key typed replaces the whole text.
  bool isAllSelected() const { return focused_ && allSelected_ && !text_.empty(); }
  /// Focuses it and selects the whole text.
  void ActivateInputField();
  /// Ends the focus without raising onEndEdit.
  void DeactivateInputField();

  /// Takes clicks.
  bool HandlesPointerEvent(PointerEventType type) const override;
  /// A click focuses.
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;
  /// Shows the text.
  void OnEnable() override;
  /// Loses the focus.
  void OnDisable() override;
  /// Takes this frame's typing while focused.
  void Update() override;

  /// The text with control characters and broken UTF-8 removed, cut to `limit` code points (0: no limit).
  static std::string Clean(std::string_view text, int limit);
  /// The number of code points in valid UTF-8 text.
  static int CodePoints(std::string_view text);

 private:
  void Refresh();

  std::string text_;
  bool focused_ = false;
  bool allSelected_ = false;
  bool caretShown_ = false;
};

}  // namespace mt
