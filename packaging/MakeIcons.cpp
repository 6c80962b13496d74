// Paints the game's icon at the sizes desktops look for, with the game's own art: a piece
// in a rounded square of sea water. Run at build time:
//   mergetide-icons OUTDIR SIZE...   writes OUTDIR/<SIZE>/mergetide.png for each size
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "render/PixelPainter.h"
#include "render/PngWriter.h"
#include "render/SoftwareRenderTarget.h"
#include "render/Sprite.h"
#include "scenes/art/ArtColors.h"
#include "scenes/art/PieceArt.h"

namespace {

// The level whose look the icon shows: a bright, friendly middle piece.
constexpr int kIconLevel = 4;

std::shared_ptr<mt::Sprite> Backdrop(int size) {
  auto sprite = mt::Sprite::Create("icon backdrop", size, size);
  mt::PixelPainter painter(*sprite);
  const float s = static_cast<float>(size);
  const float margin = s * 0.04f;
  // Painter rows run from the top: light sky above, deep water below.
  painter.FillRoundedRect({margin, margin}, {s - margin, s - margin}, s * 0.2f,
                          mt::PixelPainter::Brush::Linear({0, 0}, mergetide::ArtColors::Hex(0x8fe3fa), {0, s},
                                                          mergetide::ArtColors::Hex(0x1f6fb8)));
  painter.FillRoundedRect({margin, s * 0.58f}, {s - margin, s - margin}, s * 0.2f,
                          mt::PixelPainter::Brush::Solid(mergetide::ArtColors::Hex(0x16508f, 0.55f)));
  return sprite;
}

bool WriteIcon(const std::filesystem::path& folder, int size) {
  mt::SoftwareRenderTarget picture(size, size);
  picture.Clear(mt::Color::Clear());
  const float s = static_cast<float>(size);
  picture.DrawImage(Backdrop(size), {0, 0}, {s, 0}, {0, s}, mt::Color::White());
  const float piece = s * 0.7f, at = (s - piece) / 2;
  picture.DrawImage(mergetide::PieceArt::Make(kIconLevel), {at, at * 0.8f}, {piece, 0}, {0, piece},
                    mt::Color::White());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string error;
  if (!mt::PngWriter::Write(picture, (folder / "mergetide.png").string(), error)) {
    std::fprintf(stderr, "mergetide-icons: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mergetide-icons OUTDIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "mergetide-icons: a size from 8 to 1024, not '%s'\n", argv[i]);
      return 2;
    }
    if (!WriteIcon(out / (std::to_string(size) + "x" + std::to_string(size)), size)) return 1;
  }
  return 0;
}
