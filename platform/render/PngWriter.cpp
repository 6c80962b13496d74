#include "render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/WriteAll.h"
#include "render/SoftwareRenderTarget.h"

namespace mt {
namespace {

// An SDL stream that collects what is written into a string, so the encoded picture can be
// written and checked by us (SDL's file stream does not report a failed flush or close).
SDL_RWops* StringStream(std::string& into) {
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return nullptr;
  stream->hidden.unknown.data1 = &into;
  stream->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  stream->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* self, const void* bytes, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(bytes), size * count);
    return count;
  };
  stream->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return stream;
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
  // The surface only reads the pixels.
  void* pixels = const_cast<std::uint8_t*>(picture.pixels().data());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, picture.width(), picture.height(), 32,
                                                            picture.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("cannot write the PNG ") + path + ": " + SDL_GetError();
    return false;
  }
  std::string encoded;
  SDL_RWops* stream = StringStream(encoded);
  int result = stream ? IMG_SavePNG_RW(surface, stream, 1) : -1;
  SDL_FreeSurface(surface);
  if (result != 0 || encoded.empty()) {
    error = std::string("cannot write the PNG ") + path + ": " + IMG_GetError();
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
