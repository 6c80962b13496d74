/*
 * Finds a font file, keeps one face of it open through SDL_ttf and draws strings into sprites. The
 * search and the library's start happen on the first call that needs them, and their outcome is
 * kept for the object's life. Calls that need glyphs go through Fonts::At, which reuses, resizes
 * or reopens the single font handle, so the size and face left by one call are the starting point
 * of the next. Setting a language only records the wanted face; the handle follows at the next At.
 */
#include "render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/Log.h"

namespace mt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotoPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The error_code overload does not throw, so a missing or unreadable path simply counts as no
// file.
bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The first font file below `roots` whose name passes `wanted`, in a stable (sorted) order.
std::string SearchFonts(const std::vector<fs::path>& roots, bool (*wanted)(const std::string&)) {
  std::vector<std::string> hits;
  for (const fs::path& root : roots) {
    std::error_code error;
    if (!fs::is_directory(root, error)) continue;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
    // A failed step sets `error` and ends the walk of this root only; the hits found so far are
    // kept.
    for (; !error && it != end; it.increment(error)) {
      std::string name = it->path().filename().string();
      if (wanted(name) && IsFile(it->path())) hits.push_back(it->path().string());
    }
  }
  // Directory order is unspecified, hence the sort. It compares whole paths, so a hit under
  // /usr/local comes before one under /usr/share although that root is searched later.
  std::sort(hits.begin(), hits.end());
  return hits.empty() ? "" : hits.front();
}

bool EndsWith(const std::string& text, const char* tail) {
  std::size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Only the horizontal part of the anchor matters here; upper, middle and lower give the same
// result.
int WrapAlignOf(TextAnchor alignment) {
  switch (alignment) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return TTF_WRAPPED_ALIGN_RIGHT;
    default:
      return TTF_WRAPPED_ALIGN_LEFT;
  }
}

// The code points of a UTF-8 string; false when it is not valid UTF-8.
bool DecodeUtf8(const std::string& text, std::vector<Uint32>& out) {
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a character. For the bytes C3 A9, C3 gives one extra byte and the mask 0x1F
    // leaves 3; then (3 << 6) | 0x29 is 0xE9, the code point of é.
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
    // Rejects a sequence cut off by the end of the string, so the loop below never reads past it.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
    Uint32 code = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// The family name of each Noto Sans CJK face ends in its region's tag.
const char* NotoFaceTag(int index) {
  // The leading space makes the tag match as a whole last word of the family name.
  static const char* const tags[] = {" JP", " KR", " SC", " TC"};
  return index >= 0 && index < 4 ? tags[index] : "";
}

}  // namespace

// The opened font: one face, set to the pixel size asked for (opening the font again for
// each size would read and lay out its large tables each time).
struct TextRasterizer::Fonts {
  bool searched = false;
  bool ttfReady = false;
  std::string path;
  bool isNotoCollection = false;  // the Noto Sans CJK collection: one face per region
  int wantedFace = 0;             // the Noto face index the language asks for
  int openFace = -1;              // the face index of `font`
  std::size_t opened = 0;
  TTF_Font* font = nullptr;
  int size = 0;

  ~Fonts() {
    // The font has to be closed before TTF_Quit shuts the library down, and TTF_Quit is called
    // only if TTF_Init succeeded.
    if (font) TTF_CloseFont(font);
    if (ttfReady) TTF_Quit();
  }

  // Finds the font and starts SDL_ttf on first use; false when there is no usable font.
  bool Ready() {
    if (!searched) {
      // Set before the work starts, so a failed start or an empty search is reported once and not
      // repeated on each call.
      searched = true;
      if (TTF_Init() != 0) {
        Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
      }
      ttfReady = true;
      std::string warning;
      path = FindFont(warning);
      if (!warning.empty()) Log::Warning(warning);
      const std::string name = fs::path(path).filename().string();
      // Only a .ttc counts as the collection. A single .otf with the same prefix is opened at face
      // 0 whatever the language.
      isNotoCollection = name.rfind("NotoSansCJK", 0) == 0 && EndsWith(name, ".ttc");
    }
    return ttfReady && !path.empty();
  }

  // The face index to open: the language's in the Noto collection, else the only one.
  int FaceToOpen() const { return isNotoCollection ? wantedFace : 0; }

  // Returns the font at the given size by the cheapest way that works: as it is, resized, or
  // opened anew. The handle stays owned by Fonts, and a later call may resize or close it, so
  // callers should not keep it.
  TTF_Font* At(int pixelSize) {
    if (!Ready()) return nullptr;
    // A resize cannot change the face, so a new language forces a reopen.
    if (font && openFace != FaceToOpen()) TTF_CloseFont(font), font = nullptr;
    if (font && size == pixelSize) return font;
    if (font && TTF_SetFontSize(font, pixelSize) == 0) {
      size = pixelSize;
      return font;
    }
    // Reached with a font only when resizing failed; the old handle is closed before a fresh one
    // replaces it.
    if (font) TTF_CloseFont(font), font = nullptr;
    const int face = FaceToOpen();
    font = Open(face, pixelSize);
    if (!font) {
      Log::Error("text: cannot open font " + path + ": " + TTF_GetError());
      // With the path empty, Ready() is false from here on, so the failure is logged once and
      // fontPath() reports no font.
      path.clear();
      return nullptr;
    }
    // Records the face asked for even if Open settled on another one. Otherwise each call would
    // see a mismatch, close the font and search again.
    openFace = face;
    size = pixelSize;
    return font;
  }

  // Opens one face of the font; in the Noto collection, the face whose family carries the
  // region's tag, should the collection order its faces otherwise, else its first face.
  TTF_Font* Open(int face, int pixelSize) {
    TTF_Font* opened = OpenIndex(face, pixelSize);
    // Face 0 is taken without checking its name, since it is also what the fallback below ends
    // with.
    if (!isNotoCollection || face == 0) return opened;
    const char* tag = NotoFaceTag(face);
    if (opened && FamilyEndsWith(opened, tag)) return opened;
    // The face count must be read before the handle is closed. It is 0 when the open failed, which
    // skips the search and goes straight to the first face.
    const long faces = opened ? TTF_FontFaces(opened) : 0;
    if (opened) TTF_CloseFont(opened);
    for (long other = 0; other < faces; ++other) {
      if (other == face) continue;
      if (TTF_Font* candidate = OpenIndex(static_cast<int>(other), pixelSize)) {
        if (FamilyEndsWith(candidate, tag)) return candidate;
        TTF_CloseFont(candidate);
      }
    }
    Log::Warning(std::string("text: ") + path + " has no face named with" + tag + "; its first face is used");
    return OpenIndex(0, pixelSize);
  }

  TTF_Font* OpenIndex(int face, int pixelSize) {
    TTF_Font* made = TTF_OpenFontIndex(path.c_str(), pixelSize, face);
    if (!made) return nullptr;
    // Counts each successful open, including candidates that Open closes again after reading their
    // names.
    ++opened;
    TTF_SetFontHinting(made, TTF_HINTING_LIGHT);
    return made;
  }

  static bool FamilyEndsWith(TTF_Font* face, const char* tag) {
    const char* family = TTF_FontFaceFamilyName(face);
    return family && EndsWith(family, tag);
  }
};

TextRasterizer::TextRasterizer() : fonts_(std::make_unique<Fonts>()) {}

TextRasterizer::~TextRasterizer() = default;

const std::string& TextRasterizer::fontPath() {
  fonts_->Ready();
  return fonts_->path;
}

// Nothing is opened or closed here; At notices the difference between wantedFace and openFace when
// a font is next needed.
void TextRasterizer::SetLanguage(SystemLanguage language) { fonts_->wantedFace = NotoFaceIndex(language); }

int TextRasterizer::NotoFaceIndex(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Korean: return 1;
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return 2;
    case SystemLanguage::ChineseTraditional: return 3;
    default: return 0;
  }
}

int TextRasterizer::faceIndex() {
  fonts_->Ready();
  return fonts_->FaceToOpen();
}

std::string TextRasterizer::faceName() {
  // Asks for the size already in use, so reading the name does not resize the font; 16 serves only
  // before a first size is set.
  TTF_Font* font = fonts_->At(fonts_->size > 0 ? fonts_->size : 16);
  const char* family = font ? TTF_FontFaceFamilyName(font) : nullptr;
  return family ? family : "";
}

std::size_t TextRasterizer::facesOpened() const { return fonts_->opened; }

bool TextRasterizer::Covers(const std::string& utf8) {
  // This leaves the font at size 16; Render passes its own size to At, so later pictures are not
  // affected.
  TTF_Font* font = fonts_->At(16);
  std::vector<Uint32> codes;
  if (!font || !DecodeUtf8(utf8, codes)) return false;
  for (Uint32 code : codes) {
    // A line feed breaks the line instead of being drawn, so it needs no glyph. An empty string is
    // covered whenever a font opens.
    if (code != '\n' && !TTF_GlyphIsProvided32(font, code)) return false;
  }
  return true;
}

std::string TextRasterizer::FindFont(std::string& warning) {
  warning.clear();
  // An empty variable is treated like an unset one, without a warning.
  if (const char* chosen = std::getenv("MERGETIDE_FONT"); chosen && *chosen) {
    if (IsFile(chosen)) return chosen;
    warning = std::string("text: MERGETIDE_FONT names no font file (") + chosen + "); looking for Noto Sans CJK";
  }
  // Trying the usual place first spares a walk through the font directories.
  if (IsFile(kNotoPath)) return kNotoPath;

  std::vector<fs::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME"); home && *home) roots.push_back(fs::path(home) / ".fonts");
  std::string noto = SearchFonts(roots, [](const std::string& name) { return name == "NotoSansCJK-Regular.ttc"; });
  if (noto.empty()) {
    // Without the exact file, any Noto Sans CJK collection or single font will do; the first path
    // in sorted order wins.
    noto = SearchFonts(roots, [](const std::string& name) {
      return name.rfind("NotoSansCJK", 0) == 0 && (EndsWith(name, ".ttc") || EndsWith(name, ".otf"));
    });
  }
  if (!noto.empty()) return noto;

  std::string any = SearchFonts(roots, [](const std::string& name) {
    return EndsWith(name, ".ttf") || EndsWith(name, ".otf") || EndsWith(name, ".ttc");
  });
  std::string hint = " (install fonts-noto-cjk so Korean, Japanese and Chinese show)";
  if (any.empty()) {
    warning = "text: no font found; texts are not drawn" + hint;
  } else {
    warning = "text: Noto Sans CJK is not installed; using " + any + hint;
  }
  return any;
}

std::shared_ptr<Sprite> TextRasterizer::Render(const std::string& utf8, int pixelSize, int wrapWidth,
                                               TextAnchor alignment) {
  if (utf8.empty()) return nullptr;
  // The clamp keeps zero, negative or huge sizes away from SDL_ttf.
  TTF_Font* font = fonts_->At(std::clamp(pixelSize, 1, 1000));
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, WrapAlignOf(alignment));
  ++renderCount_;
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!drawn) {
    Log::Warning(std::string("text: cannot draw '") + utf8 + "': " + TTF_GetError());
    return nullptr;
  }
  // RGBA32 means the bytes lie in R, G, B, A order in memory on any byte order, which suits the
  // four-byte pixels copied below.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  // Conversion makes a new surface, so the drawn one is freed here, before the check, and no path
  // leaks it.
  SDL_FreeSurface(drawn);
  if (!rgba) {
    Log::Warning(std::string("text: cannot convert a text picture: ") + SDL_GetError());
    return nullptr;
  }
  auto sprite = Sprite::Create("text", rgba->w, rgba->h);
  sprite->AllocatePixels();
  SDL_LockSurface(rgba);
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y) {
    // Surface rows may be padded to `pitch` bytes while the sprite's rows are packed, so each row
    // is copied by itself. A picture 5 pixels wide copies 20 bytes per row, whatever the pitch.
    std::memcpy(sprite->pixels.data() + y * rowBytes, source + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return sprite;
}

}  // namespace mt
