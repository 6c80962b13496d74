#include "render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "render/SoftwareRenderTarget.h"

namespace mt {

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
  int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) {
    error = std::string("cannot write the PNG ") + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace mt
