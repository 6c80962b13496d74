/*
 * Stores the label's properties, comparing each new value with the old one so that MarkChanged
 * runs only on a real difference.
 */
#include "gui/Text.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Log.h"

namespace mt {

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  MarkChanged();
}

void Text::SetFontSize(int value) {
  if (value < 1) {
    Log::Warning("Text on '" + gameObject().name + "' was given font size " + std::to_string(value) +
                 "; 1 was used");
    // Corrected before the comparison, so giving 0 to a label already at size 1 warns but marks no
    // change.
    value = 1;
  }
  if (value == fontSize_) return;
  fontSize_ = value;
  MarkChanged();
}

void Text::SetAlignment(TextAnchor value) {
  if (value == alignment_) return;
  alignment_ = value;
  MarkChanged();
}

void Text::SetFont(std::string value) {
  if (value == font_) return;
  font_ = std::move(value);
  MarkChanged();
}

void Text::SetBestFit(bool on, int minSize) {
  // Raised to 1 first, so the comparison sees the value that would be stored.
  minSize = std::max(1, minSize);
  if (on == bestFit_ && minSize == bestFitMinSize_) return;
  bestFit_ = on;
  bestFitMinSize_ = minSize;
  MarkChanged();
}

}  // namespace mt
