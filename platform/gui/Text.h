#pragma once

#include <string>

#include "gui/Graphic.h"
#include "gui/TextAnchor.h"

namespace mt {

/// A UI text label: a string in a font at a size, colour and alignment. version()
/// moves only when one of these really changes.
class Text : public Graphic {
 public:
  /// The string shown (UTF-8).
  const std::string& text() const { return text_; }
  /// Sets the string shown.
  void SetText(std::string value);
  /// Font size in canvas units.
  int fontSize() const { return fontSize_; }
  /// Sets the font size; a size below 1 is taken as 1 with a warning.
  void SetFontSize(int value);
  /// Where the text sits in its rectangle.
  TextAnchor alignment() const { return alignment_; }
  /// Sets where the text sits in its rectangle.
  void SetAlignment(TextAnchor value);
  /// Name of the font ("" is the default font).
  const std::string& font() const { return font_; }
  /// Sets the font by name.
  void SetFont(std::string value);

 private:
  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace mt
