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
  /// True when the text shrinks (from fontSize down to bestFitMinSize) to fit its rectangle.
  bool bestFit() const { return bestFit_; }
  /// The least font size best fit may use.
  int bestFitMinSize() const { return bestFitMinSize_; }
  /// Lets the text shrink to fit its rectangle, never below `minSize` (at least 1).
  void SetBestFit(bool on, int minSize);

 private:
  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool bestFit_ = false;
  int bestFitMinSize_ = 10;
};

}  // namespace mt
