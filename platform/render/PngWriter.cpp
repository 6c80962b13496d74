#include "render/PngWriter.h"

#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/WriteAll.h"
#include "render/SoftwareRenderTarget.h"

namespace mt {
namespace {

// Fast settings: zlib's quickest level and every row filtered against the row above (the
// game's pictures repeat down their columns), about six times quicker than libpng's
// defaults for a picture half again as big.
constexpr int kCompressionLevel = 1;
constexpr int kRowFilter = PNG_FILTER_UP;

// What the encoder's callbacks write into and report.
struct Encoding {
  std::string* bytes;
  char message[200];
};

void Append(png_structp png, png_bytep data, png_size_t size) {
  static_cast<Encoding*>(png_get_io_ptr(png))->bytes->append(reinterpret_cast<const char*>(data), size);
}

void Flush(png_structp) {}

void Fail(png_structp png, png_const_charp message) {
  auto* encoding = static_cast<Encoding*>(png_get_error_ptr(png));
  std::snprintf(encoding->message, sizeof encoding->message, "%s", message ? message : "libpng failed");
  png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

// Encodes RGBA8 rows (top first) into `encoding`; false with its message on failure. Nothing
// here needs a destructor, as libpng leaves a failure by a long jump.
bool EncodeRows(const std::uint8_t* pixels, int width, int height, Encoding& encoding) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, Fail, Warn);
  if (!png) {
    std::snprintf(encoding.message, sizeof encoding.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    if (!info) std::snprintf(encoding.message, sizeof encoding.message, "out of memory");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &encoding, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kRowFilter);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int row = 0; row < height; ++row) png_write_row(png, pixels + stride * static_cast<std::size_t>(row));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool PngWriter::CheckPath(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty()) {
    error = "cannot write a PNG: no file name given";
    return false;
  }
  if (fs::is_directory(path, ec)) {
    error = "cannot write the PNG " + path + ": it is a directory";
    return false;
  }
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    error = "cannot write the PNG " + path + ": the folder " + folder.string() + " does not exist";
    return false;
  }
  return true;
}

bool PngWriter::Write(const SoftwareRenderTarget& picture, const std::string& path, std::string& error) {
  if (!CheckPath(path, error)) return false;
  std::string encoded;
  Encoding encoding{&encoded, {}};
  if (!EncodeRows(picture.pixels().data(), picture.width(), picture.height(), encoding) || encoded.empty()) {
    error = std::string("cannot write the PNG ") + path + ": " + encoding.message;
    return false;
  }

  // Every write and the close are checked: a full disk is an error, never an empty picture.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write the PNG " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, encoded);
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    error = "cannot write the PNG " + path + ": " + std::strerror(saved);
    // A regular file that holds only part of the picture is no picture.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
  }
  return true;
}

}  // namespace mt
