# The engine in the browser: the same sources, with fetch in place of libcurl, the page's
# canvas through SDL's emscripten backend, WebAudio through emscripten's OpenAL, and the
# stores in IndexedDB. Included from platform/CMakeLists.txt for MERGETIDE_WEB.
mergetide_sources(ENGINE_SOURCES core physics gui render audio input tween store net services web)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/audio/OpenAl[^/]*\\.cpp$")
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/(net/HttpClient|render/PngWriter)\\.cpp$")
add_library(mergetide_engine STATIC ${ENGINE_SOURCES})
target_include_directories(mergetide_engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

find_package(box2d REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
foreach(target SDL2::SDL2 SDL2_ttf::SDL2_ttf)
  if(NOT TARGET ${target})
    add_library(${target} ALIAS ${target}-static)
  endif()
endforeach()
# JSON: the header-only library, copied into the libraries' prefix by tools/build-web.sh.
add_library(mergetide_json INTERFACE)
target_include_directories(mergetide_json INTERFACE ${MERGETIDE_WEB_DEPS}/include)

target_link_libraries(mergetide_engine PRIVATE box2d::box2d mergetide_json SDL2::SDL2 SDL2_ttf::SDL2_ttf)

mergetide_sources(DEVICE_SOURCES window)
list(FILTER DEVICE_SOURCES EXCLUDE REGEX "/window/(CpuGl|DesktopBus)\\.cpp$")
file(GLOB OPENAL_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/audio/OpenAl*.cpp")
add_library(mergetide_devices STATIC ${DEVICE_SOURCES} ${OPENAL_SOURCES})
target_link_libraries(mergetide_devices PUBLIC mergetide_engine PRIVATE SDL2::SDL2)
