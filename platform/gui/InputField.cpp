#include "gui/InputField.h"

#include <cmath>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "gui/Text.h"
#include "input/Input.h"

namespace mt {
namespace {

// Bytes in the UTF-8 sequence that starts with `lead`; 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code point of the sequence of `length` bytes at `at` (which are all there), or -1 when malformed.
long Decode(std::string_view text, std::size_t at, int length) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (length == 1) return byte(0);
  long point = byte(0) & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return -1;
    point = (point << 6) | (byte(i) & 0x3F);
  }
  const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return -1;
  return point;
}

bool IsControl(long point) { return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x2028 || point == 0x2029; }

constexpr double kCaretBlinkSeconds = 0.5;

}  // namespace

std::string InputField::Clean(std::string_view text, int limit) {
  std::string clean;
  int points = 0;
  for (std::size_t at = 0; at < text.size();) {
    int length = SequenceLength(static_cast<unsigned char>(text[at]));
    if (length == 0 || at + length > text.size()) {
      ++at;
      continue;
    }
    long point = Decode(text, at, length);
    if (point < 0) {
      ++at;
      continue;
    }
    if (!IsControl(point)) {
      if (limit > 0 && points >= limit) break;
      clean.append(text.substr(at, length));
      ++points;
    }
    at += length;
  }
  return clean;
}

int InputField::CodePoints(std::string_view text) {
  int points = 0;
  for (unsigned char c : text) points += (c & 0xC0) != 0x80 ? 1 : 0;
  return points;
}

void InputField::SetText(std::string_view value) {
  text_ = Clean(value, characterLimit);
  Refresh();
}

void InputField::ActivateInputField() {
  if (!interactable) return;
  focused_ = true;
  allSelected_ = true;
  Refresh();
}

void InputField::DeactivateInputField() {
  focused_ = false;
  allSelected_ = false;
  Refresh();
}

bool InputField::HandlesPointerEvent(PointerEventType type) const { return type == PointerEventType::PointerClick; }

void InputField::OnPointerEvent(PointerEventType type, const PointerEventData&) {
  // A click on the focused field puts the caret at the end, as a second tap does on a phone.
  if (type != PointerEventType::PointerClick || !isActiveAndEnabled()) return;
  if (focused_) {
    allSelected_ = false;
    Refresh();
  } else {
    ActivateInputField();
  }
}

void InputField::OnEnable() { Refresh(); }

void InputField::OnDisable() {
  focused_ = false;
  allSelected_ = false;
  if (focusMark) focusMark->SetActive(false);
  if (selectionMark) selectionMark->SetActive(false);
}

void InputField::Update() {
  if (!focused_) return;
  const std::string& typed = Application::Current().Get<Input>().typedText();
  std::string before = text_;
  // Typing, Backspace and Enter in the order they came.
  std::size_t start = 0;
  for (std::size_t at = 0; at <= typed.size(); ++at) {
    const bool end = at == typed.size();
    if (!end && typed[at] != '\b' && typed[at] != '\n' && typed[at] != '\r') continue;
    // The first key after the focus replaces the selected text (Enter keeps it).
    if (allSelected_ && (at > start || (!end && typed[at] == '\b'))) {
      text_.clear();
      allSelected_ = false;
      if (at == start) {
        start = at + 1;
        continue;
      }
    }
    if (at > start) text_ = Clean(text_ + typed.substr(start, at - start), characterLimit);
    start = at + 1;
    if (end) break;
    if (typed[at] == '\b') {
      // Back over continuation bytes to the start of the last character.
      if (!text_.empty()) {
        std::size_t last = text_.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(text_[last]) & 0xC0) == 0x80) --last;
        text_.erase(last);
      }
      continue;
    }
    if (text_ != before) onValueChanged.Invoke(text_);
    focused_ = false;
    Refresh();
    onEndEdit.Invoke(text_);
    return;  // what follows Enter is not for this entry
  }
  if (text_ != before) onValueChanged.Invoke(text_);
  const bool caret = std::fmod(Time::unscaledTime(), 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
  if (text_ != before || caret != caretShown_) Refresh();
}

void InputField::Refresh() {
  caretShown_ = focused_ && std::fmod(Time::unscaledTime(), 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
  if (textComponent) textComponent->SetText(text_ + (caretShown_ ? "|" : ""));
  if (placeholder) placeholder->gameObject().SetActive(text_.empty() && !focused_);
  if (focusMark) focusMark->SetActive(focused_);
  if (selectionMark) selectionMark->SetActive(isAllSelected());
}

}  // namespace mt
