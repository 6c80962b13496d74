#pragma once

#include <span>
#include <string_view>

namespace mtserver {

/// One file of server/web/assets/, compiled in.
struct WebAssetFile {
  /// Its file name ("site.css").
  std::string_view name;
  /// Its bytes.
  std::string_view content;
};

/// Every file of server/web/assets/ (the definition is made by server/web/WebAssets.cmake).
std::span<const WebAssetFile> WebAssetFiles();

}  // namespace mtserver
