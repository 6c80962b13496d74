#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "gui/TextAnchor.h"
#include "render/Sprite.h"
#include "services/SystemLanguage.h"

namespace mt {

/// Turns strings into pictures with the system's Noto Sans CJK font (Latin, Cyrillic,
/// Hangul, kana and Han all show); another font is used, with a warning, when it is not
/// installed, and without any font texts are simply not drawn. The collection holds one face
/// per writing of Han (its shapes differ between Japan, Korea and China): the language set
/// picks the face, Japanese's unless told otherwise. Only that face is opened, once, and
/// resized for each size asked for.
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
  /// Draws later texts with the face for `language`'s writing (Simplified Chinese for
  /// Chinese, Korean for Korean, Japanese for the others). A new face is opened at the next
  /// Render; the same one is kept.
  void SetLanguage(SystemLanguage language);
  /// The index in the Noto Sans CJK collection of the face for `language` (0 Japanese,
  /// 1 Korean, 2 Simplified Chinese, 3 Traditional Chinese).
  static int NotoFaceIndex(SystemLanguage language);
  /// The index of the face asked for, in a collection (0 for a font of one face).
  int faceIndex();
  /// The family name of the face in use ("Noto Sans CJK SC"; "" without a font). Opens it.
  std::string faceName();
  /// How many times a face has been opened (a change of size only resizes it).
  std::size_t facesOpened() const;

  /// The best font on this system: $MERGETIDE_FONT, else Noto Sans CJK, else any TrueType
  /// or OpenType font (with `warning` set), else "" (with `warning` set).
  static std::string FindFont(std::string& warning);

 private:
  struct Fonts;
  std::unique_ptr<Fonts> fonts_;
  std::size_t renderCount_ = 0;
};

}  // namespace mt
