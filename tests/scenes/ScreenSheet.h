/*
 * Shrinks rendered pictures to thumbnails of one height, keeps each as a file in a folder, and
 * composes those files into a single captioned PNG. The folder is the only state the processes
 * share: Add writes one file per key, and Write reads back whatever is there, so the sheet grows
 * as more processes run. Write places the PNG in the folder's parent, where it does not mix with
 * the thumbnails.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "gui/TextAnchor.h"
#include "render/PngWriter.h"
#include "render/SoftwareRenderTarget.h"
#include "render/Sprite.h"
#include "render/TextRasterizer.h"

namespace mergetide::testing {

/// Pictures of one kind from many test processes gathered into one PNG: each process adds
/// its thumbnails (raw RGBA files in the sheet's folder) and then lays out every thumbnail
/// found there again, by file name, writing the sheet through a temporary file and a rename.
class ScreenSheet {
 public:
  // Height in pixels of each thumbnail; the width follows from the picture's own proportions.
  static constexpr int kCellHeight = 300;
  static constexpr int kColumns = 7;

  explicit ScreenSheet(std::filesystem::path folder) : folder_(std::move(folder)) {
    // Creates missing parents too and accepts a folder that already exists, so several processes
    // can open the same sheet.
    std::filesystem::create_directories(folder_);
  }

  /// A sprite holding the picture's pixels.
  static std::shared_ptr<mt::Sprite> SpriteOf(const mt::SoftwareRenderTarget& picture) {
    auto sprite = mt::Sprite::Create("shot", picture.width(), picture.height());
    sprite->pixels = picture.pixels();
    return sprite;
  }

  /// Stores a thumbnail of `picture` under `key` (the sheet is ordered by key) with a caption.
  void Add(const std::string& key, const std::string& caption, const mt::SoftwareRenderTarget& picture) {
    // Each thumbnail pixel averages the block of picture pixels under it.
    const int height = kCellHeight;
    // Integer division rounds down: a 1080 x 1920 picture gives 1080 * 300 / 1920 = 168. A very
    // narrow picture still gets one pixel.
    const int width = std::max(1, picture.width() * height / picture.height());
    std::vector<std::uint8_t> thumb(static_cast<std::size_t>(width) * height * 4);
    const std::vector<std::uint8_t>& source = picture.pixels();
    for (int y = 0; y < height; ++y) {
      // Rows y0 up to but not including y1 feed this thumbnail row: for a picture 1920 high, row 1
      // covers 6 to 11. The max keeps one row in the block when the picture is lower than the
      // thumbnail.
      const int y0 = y * picture.height() / height, y1 = std::max(y0 + 1, (y + 1) * picture.height() / height);
      for (int x = 0; x < width; ++x) {
        const int x0 = x * picture.width() / width, x1 = std::max(x0 + 1, (x + 1) * picture.width() / width);
        unsigned sum[4] = {0, 0, 0, 0}, n = 0;
        // Steps of two read about a quarter of the block. The first pixel is read whatever the
        // block's size, so n is at least 1 for the division below.
        for (int sy = y0; sy < y1; sy += 2) {
          for (int sx = x0; sx < x1; sx += 2, ++n) {
            const std::uint8_t* p = source.data() + (static_cast<std::size_t>(sy) * picture.width() + sx) * 4;
            for (int c = 0; c < 4; ++c) sum[c] += p[c];
          }
        }
        std::uint8_t* to = thumb.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        for (int c = 0; c < 4; ++c) to[c] = static_cast<std::uint8_t>(sum[c] / n);
      }
    }
    // Truncating means that adding the same key again replaces the earlier thumbnail.
    std::ofstream out(folder_ / (key + ".rgba"), std::ios::binary | std::ios::trunc);
    // One text line, such as "168 300 caption", comes before the raw bytes. The caption must not
    // hold a line break, as Write takes the first one as the start of the pixels.
    out << width << ' ' << height << ' ' << caption << '\n';
    out.write(reinterpret_cast<const char*>(thumb.data()), static_cast<std::streamsize>(thumb.size()));
  }

  /// Lays out every stored thumbnail into `name`.png beside the folder; returns its path.
  std::filesystem::path Write(const std::string& name, mt::TextRasterizer& text) const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().extension() == ".rgba") files.push_back(entry.path());
    }
    // A directory is listed in no particular order; sorting gives the same layout on every run.
    std::sort(files.begin(), files.end());
    // The least cell width: 300 * 3 / 2 / 2 + 20 = 245.
    const int captionHeight = 28, cellWidth = kCellHeight * 3 / 2 / 2 + 20;
    // Rounds up, so 8 files make (8 + 6) / 7 = 2 rows and no files make none.
    int columns = kColumns, rows = static_cast<int>((files.size() + columns - 1) / columns);
    int sheetWidth = 0;
    std::vector<int> cellWidths;
    std::vector<std::shared_ptr<mt::Sprite>> thumbs;
    std::vector<std::string> captions;
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      int w = 0, h = 0;
      std::string caption;
      in >> w >> h;
      // Takes the rest of the header line, with the space before the caption, and leaves the
      // stream at the first pixel byte.
      std::getline(in, caption);
      auto sprite = mt::Sprite::Create("thumb", w, h);
      sprite->pixels.resize(static_cast<std::size_t>(w) * h * 4);
      in.read(reinterpret_cast<char*>(sprite->pixels.data()), static_cast<std::streamsize>(sprite->pixels.size()));
      thumbs.push_back(sprite);
      captions.push_back(caption);
      cellWidths.push_back(std::max(cellWidth, w + 12));
    }
    // All columns share the widest cell's width, so they line up. An empty list has no largest
    // element to read, hence the fallback.
    const int widest = cellWidths.empty() ? cellWidth : *std::max_element(cellWidths.begin(), cellWidths.end());
    sheetWidth = widest * columns;
    const int rowHeight = kCellHeight + captionHeight + 12;
    // With no thumbnails there are no rows, and the sheet is still one pixel high.
    mt::SoftwareRenderTarget sheet(std::max(1, sheetWidth), std::max(1, rows * rowHeight));
    sheet.Clear(mt::Color{0.2f, 0.2f, 0.22f, 1});
    for (std::size_t i = 0; i < thumbs.size(); ++i) {
      const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
      const float x = static_cast<float>(column * widest + 6);
      // Heights are measured from the bottom here, so the first row starts at the sheet's full
      // height. With two rows of 340, row 0 has its top at 680 and a 300-pixel thumbnail starts at
      // 680 - 28 - 300 = 352, leaving the strip above it for the caption.
      const float top = static_cast<float>(sheet.height() - row * rowHeight);
      const float w = static_cast<float>(thumbs[i]->width), h = static_cast<float>(thumbs[i]->height);
      sheet.DrawImage(thumbs[i], {x, top - captionHeight - h}, {w, 0}, {0, h}, mt::Color::White());
      if (auto label = text.Render(captions[i], 18, 0, mt::TextAnchor::UpperLeft)) {
        const float lw = static_cast<float>(label->width), lh = static_cast<float>(label->height);
        sheet.DrawImage(label, {x, top - lh - 3}, {lw, 0}, {0, lh}, mt::Color::White());
      }
    }
    const auto path = folder_.parent_path() / (name + ".png");
    // The process id keeps two processes that lay out at the same moment from writing into one
    // temporary file. It lies beside the final file, so the rename stays within one directory.
    const auto temporary = folder_.parent_path() / (name + ".png.part" + std::to_string(::getpid()));
    std::string error;
    if (mt::PngWriter::Write(sheet, temporary.string(), error)) {
      std::error_code ignored;
      // With an error code the rename reports failure without throwing. The path is returned
      // whatever the outcome.
      std::filesystem::rename(temporary, path, ignored);
    }
    return path;
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace mergetide::testing
