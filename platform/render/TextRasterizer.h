#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "gui/TextAnchor.h"
#include "render/Sprite.h"

namespace mt {

/// Turns strings into pictures with the system's Noto Sans CJK font (Latin, Cyrillic,
/// Hangul, kana and Han all show); another font is used, with a warning, when it is not
/// installed, and without any font texts are simply not drawn.
class TextRasterizer {
 public:
  TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;
  ~TextRasterizer();

  /// White text on a clear ground (alpha is the glyphs' coverage), `pixelSize` pixels high.
  /// Lines break at '\n' and wherever a line would be wider than `wrapWidth` pixels
  /// (0: only at '\n'), and sit left, centred or right as `alignment` says. Null for an
  /// empty string or when no font can be opened.
  std::shared_ptr<Sprite> Render(const std::string& utf8, int pixelSize, int wrapWidth, TextAnchor alignment);
  /// True when the font has a glyph for every character of the string (false without a font
  /// or for text that is not valid UTF-8).
  bool Covers(const std::string& utf8);
  /// How many pictures Render has made.
  std::size_t renderCount() const { return renderCount_; }
  /// The font file in use ("" when none could be opened).
  const std::string& fontPath();

  /// The best font on this system: $MERGETIDE_FONT, else Noto Sans CJK, else any TrueType
  /// or OpenType font (with `warning` set), else "" (with `warning` set).
  static std::string FindFont(std::string& warning);

 private:
  struct Fonts;
  std::unique_ptr<Fonts> fonts_;
  std::size_t renderCount_ = 0;
};

}  // namespace mt
