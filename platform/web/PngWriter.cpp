// Screenshots in the browser build: the page has no files to write them to, so none is
// written (the page shows the game itself; tests capture it from the browser).
#include "render/PngWriter.h"

namespace mt {

bool PngWriter::Write(const SoftwareRenderTarget&, const std::string& path, std::string& error) {
  return CheckPath(path, error);
}

bool PngWriter::CheckPath(const std::string& path, std::string& error) {
  error = "cannot write the PNG " + path + ": the browser game writes no screenshots";
  return false;
}

}  // namespace mt
