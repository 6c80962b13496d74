# The pages' own style sheet, script and icon (server/web/assets/), compiled into the
# server as text, so it serves them without looking for files. Read again whenever one changes.
set(MT_WEB_ASSET_DIR "${CMAKE_CURRENT_LIST_DIR}/assets")
set(MT_WEB_ASSET_NAMES site.css site.js icon.svg)
set(mt_web_body "// Made by server/web/WebAssets.cmake from server/web/assets/; edit those, not this.\n")
string(APPEND mt_web_body "#include \"server/web/WebAssetFiles.h\"\n\nnamespace mtserver {\n\n")
string(APPEND mt_web_body "std::span<const WebAssetFile> WebAssetFiles() {\n  static const WebAssetFile files[] = {\n")
foreach(name IN LISTS MT_WEB_ASSET_NAMES)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MT_WEB_ASSET_DIR}/${name}")
  file(READ "${MT_WEB_ASSET_DIR}/${name}" mt_web_content)
  string(APPEND mt_web_body "      {\"${name}\", R\"mtweb(${mt_web_content})mtweb\"},\n")
endforeach()
string(APPEND mt_web_body "  };\n  return files;\n}\n\n}  // namespace mtserver\n")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/web/WebAssetFiles.cpp.new" "${mt_web_body}")
configure_file("${CMAKE_CURRENT_BINARY_DIR}/web/WebAssetFiles.cpp.new" "${CMAKE_CURRENT_BINARY_DIR}/web/WebAssetFiles.cpp" COPYONLY)
target_sources(mergetide_server_lib PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/web/WebAssetFiles.cpp")
# The pages' text table is looked for in the source tree too (web/WebTexts.h).
set_property(SOURCE "${CMAKE_CURRENT_LIST_DIR}/WebTexts.cpp" APPEND PROPERTY COMPILE_DEFINITIONS
             MERGETIDE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
