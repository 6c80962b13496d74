#pragma once

// A picture of many looks side by side, written as a PNG, for looking at the art.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/Color.h"
#include "render/PixelPainter.h"
#include "render/Sprite.h"

namespace mergetide::testing {

/// Rows of sprites on a backdrop, each sprite at a chosen size (box-filtered down).
class ContactSheet {
 public:
  ContactSheet(int width, int height, mt::Color backdrop) {
    sheet_ = mt::Sprite::Create("sheet", width, height);
    sheet_->AllocatePixels(backdrop);
  }

  /// Lays `sprite` over the sheet with its top-left at (x, y), scaled to `w` x `h` pixels.
  void Place(const mt::Sprite& sprite, int x, int y, int w, int h, mt::Color tint = mt::Color::White(),
             bool flipX = false) {
    for (int ty = 0; ty < h; ++ty) {
      for (int tx = 0; tx < w; ++tx) {
        // Average the source pixels under this one, weighting colour by alpha.
        int sx0 = tx * sprite.width / w, sx1 = std::max(sx0 + 1, (tx + 1) * sprite.width / w);
        int sy0 = ty * sprite.height / h, sy1 = std::max(sy0 + 1, (ty + 1) * sprite.height / h);
        float r = 0, g = 0, b = 0, a = 0;
        int n = 0;
        for (int sy = sy0; sy < sy1; ++sy) {
          for (int sx = sx0; sx < sx1; ++sx, ++n) {
            mt::Color c = sprite.GetPixel(flipX ? sprite.width - 1 - sx : sx, sy);
            r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
          }
        }
        if (a <= 0) continue;
        mt::Color src{r / a * tint.r, g / a * tint.g, b / a * tint.b, a / static_cast<float>(n) * tint.a};
        sheet_->SetPixel(x + tx, y + ty, mt::PixelPainter::Over(src, sheet_->GetPixel(x + tx, y + ty)));
      }
    }
  }

  /// The sheet itself.
  mt::Sprite& sprite() { return *sheet_; }

  /// Writes the sheet as an uncompressed PNG; false when the file cannot be written.
  bool WritePng(const std::string& path) const {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < sheet_->height; ++y) {
      raw.push_back(0);
      auto row = sheet_->pixels.begin() + static_cast<std::ptrdiff_t>(y) * sheet_->width * 4;
      raw.insert(raw.end(), row, row + sheet_->width * 4);
    }
    // zlib stream of stored deflate blocks.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
      std::size_t len = std::min<std::size_t>(65535, raw.size() - at);
      bool last = at + len == raw.size();
      z.push_back(last ? 1 : 0);
      z.push_back(len & 0xff), z.push_back(len >> 8);
      z.push_back(~len & 0xff), z.push_back((~len >> 8) & 0xff);
      z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + len));
      at += len;
      if (last) break;
    }
    std::uint32_t s1 = 1, s2 = 0;
    for (std::uint8_t byte : raw) s1 = (s1 + byte) % 65521, s2 = (s2 + s1) % 65521;
    Put32(z, (s2 << 16) | s1);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(sheet_->width));
    Put32(header, static_cast<std::uint32_t>(sheet_->height));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
  }

 private:
  static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  }

  static void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    std::uint32_t crc = 0xffffffffu;
    for (std::uint8_t byte : body) {
      crc ^= byte;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    Put32(png, crc ^ 0xffffffffu);
  }

  std::shared_ptr<mt::Sprite> sheet_;
};

}  // namespace mergetide::testing
