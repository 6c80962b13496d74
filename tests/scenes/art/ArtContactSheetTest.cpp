/*
 * Places the piece looks, characters, badges, panels, buttons and container parts on one sheet
 * beside a mock play field, then saves it as a PNG. The result is meant for the eye; the
 * assertions only establish that each piece left paint on the backdrop and that the file has a
 * plausible size. PlaceMockField works in field units and converts them, while the test body
 * places things directly in sheet pixels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <string>

#include "scenes/art/ArtColors.h"
#include "scenes/art/CharacterArt.h"
#include "scenes/art/ContactSheet.h"
#include "scenes/art/ContainerArt.h"
#include "scenes/art/PieceArt.h"
#include "scenes/art/UiArt.h"
#include "scenes/PieceLooks.h"

namespace mergetide {
namespace {

// Fills the sheet and is later compared with the pieces' middle pixels to tell painted from bare.
const mt::Color kBackdrop = ArtColors::Hex(0x9fdcec);

// Where the sheet goes: $MERGETIDE_ART_SHEET to keep it for a look, else a file removed afterwards.
std::string SheetPath() {
  const char* chosen = std::getenv("MERGETIDE_ART_SHEET");
  // The process id keeps test processes running side by side from writing the same file.
  return chosen ? chosen : ::testing::TempDir() + "mergetide-art-sheet-" + std::to_string(::getpid()) + ".png";
}

// The play field at 50 pixels a unit: backdrop, walls, floor, end line, some pieces and the character.
void PlaceMockField(testing::ContactSheet& sheet, int left, int top) {
  // Field heights grow upwards and sheet rows downwards, so y is subtracted from 10. With left 8
  // and top 280, the field's centre (0, 0) lands at (8 + 225, 280 + 500) = (233, 780).
  auto at = [&](float x, float y) { return mt::Vec2{left + (x + 4.5f) * 50, top + (10 - y) * 50}; };
  auto put = [&](const mt::Sprite& s, float x, float y, float w, float h, bool flip = false) {
    // Callers give a sprite's centre, but Place wants its top-left corner: half the width to the
    // left and half the height up. The 9 x 20 background at (0, 0) thus starts at (8, 280) and
    // covers 450 x 1000 pixels.
    mt::Vec2 p = at(x - w / 2, y + h / 2);
    sheet.Place(s, static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(w * 50), static_cast<int>(h * 50),
                mt::Color::White(), flip);
  };
  // Order matters from here on: each sprite is blended over what is already there, so the
  // background goes first and the characters last.
  put(*ContainerArt::Background(), 0, 0, 9, 20);
  put(*ContainerArt::Wall(), -4.7f, 0.5f, 1, 15);
  put(*ContainerArt::Wall(), 4.7f, 0.5f, 1, 15, true);
  put(*ContainerArt::Floor(), 0, -7.5f, 9.4f, 1);
  put(*ContainerArt::EndLine(), 0, 3.4f, 8.4f, 0.08f);
  struct Placed {
    int level;
    float x, y;
  };
  const Placed pieces[] = {{10, -1.6f, -4.6f}, {8, 2.3f, -5.2f}, {7, 1.9f, -1.8f}, {6, -2.6f, -1.2f},
                           {5, -0.2f, -1.0f},  {4, -3.2f, 0.5f}, {3, 3.3f, 0.2f},  {2, 1.5f, 0.5f},
                           {1, -1.5f, 0.7f},   {0, 0.2f, 0.8f},  {999, 0.8f, 1.2f}, {9, 0.0f, -0.0f}};
  for (const Placed& p : pieces) {
    if (p.level == 9) continue;
    // One diameter serves as width and height, which keeps the pieces round and at their relative
    // sizes.
    float d = PieceLooks::Diameter(p.level);
    put(*PieceArt::Of(p.level), p.x, p.y, d, d);
  }
  put(*PieceArt::Of(1), 0.3f, 6.0f, PieceLooks::Diameter(1), PieceLooks::Diameter(1));
  put(*CharacterArt::Girl(), 1.0f, 7.9f, 1.6f, 2.0f);
  put(*CharacterArt::Child(), -0.3f, 7.55f, 0.9f, 1.1f);
}

// Every look on one sheet, pieces at 128, 64 and 32 pixels, the rest below and a mock of
// the play field: written for people to look at.
TEST(ArtContactSheet, ShowsEveryLookAndWritesAPng) {
  const auto& pieces = PieceArt::All();
  // Twelve columns of 128 pixels with 8 between them, plus a margin: 12 * 136 + 8 = 1640. The last
  // piece ends at 1632. The height leaves room for the mock field, whose background ends at row
  // 1280.
  testing::ContactSheet sheet(12 * 136 + 8, 1300, kBackdrop);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    int x = 8 + static_cast<int>(i) * 136;
    sheet.Place(*pieces[i], x, 8, 128, 128);
    // The smaller copies are centred under the large one: (128 - 64) / 2 = 32 and (128 - 32) / 2 =
    // 48.
    sheet.Place(*pieces[i], x + 32, 144, 64, 64);
    sheet.Place(*pieces[i], x + 48, 216, 32, 32);
  }
  PlaceMockField(sheet, 8, 280);
  int x = 480;
  const auto& girl = *CharacterArt::Girl();
  const auto& child = *CharacterArt::Child();
  // Drawn at its own size, one sprite pixel to one sheet pixel.
  sheet.Place(girl, x, 280, girl.width, girl.height);
  sheet.Place(child, x + 330, 460, child.width, child.height);
  sheet.Place(*UiArt::BadgeOnline(), x + 530, 290, 112, 112);
  sheet.Place(*UiArt::BadgeOffline(), x + 660, 290, 112, 112);
  sheet.Place(*UiArt::BadgeOnline(), x + 800, 290, 56, 56);
  sheet.Place(*UiArt::BadgeOffline(), x + 870, 290, 56, 56);
  // The panel is made at the size it is placed at, so its corners are not stretched. The tint's
  // alpha lets some of the backdrop through.
  sheet.Place(*UiArt::Panel(760, 340, 48), x, 700, 760, 340, {1, 1, 1, 0.92f});
  sheet.Place(*UiArt::Button(560, 170), x + 560, 420, 560, 170, {0.27f, 0.62f, 0.9f, 1});
  sheet.Place(*UiArt::Button(560, 130), x + 560, 600, 560, 130, {0.36f, 0.72f, 0.45f, 1});
  sheet.Place(*UiArt::Panel(200, 200, 40), x + 800, 750, 200, 200, {1, 1, 1, 0.92f});
  // Centred on the panel before it, (200 - 120) / 2 = 40 in from each edge, and placed after it so
  // as to lie on top.
  sheet.Place(*PieceArt::Of(2), x + 840, 790, 120, 120);
  sheet.Place(*ContainerArt::Floor(), x, 1080, 940, 100);
  sheet.Place(*ContainerArt::EndLine(), x, 1200, 840, 8, {1, 1, 1, 0.6f});

  // The middle of each placed piece is painted over the backdrop.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // The middle of a 128-pixel cell is 64 in from its start at 8, hence row 72; the third piece
    // is read at x = 8 + 272 + 64 = 344.
    EXPECT_NE(sheet.sprite().GetPixel(8 + static_cast<int>(i) * 136 + 64, 72), kBackdrop);
  }
  std::string path = SheetPath();
  ASSERT_TRUE(sheet.WritePng(path)) << path;
  std::ifstream back(path, std::ios::binary | std::ios::ate);
  // Opened at its end, the stream's position is the file's size. The sheet stores its pixels
  // uncompressed, so the file must exceed four bytes a pixel, here 4 * 1640 * 1300 = 8528000. A
  // file that cannot be opened gives -1 and fails too.
  EXPECT_GT(static_cast<long>(back.tellg()), 4L * sheet.sprite().width * sheet.sprite().height);
  if (!std::getenv("MERGETIDE_ART_SHEET")) std::remove(path.c_str());
}

}  // namespace
}  // namespace mergetide
