# The browser build (tools/build-web.sh configures it with emcmake): the same game, its engine
# with the web's backends (platform/web/), linked into mergetide.js and mergetide.wasm. The
# libraries come from MERGETIDE_WEB_DEPS, built from Debian's sources by that script.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "MERGETIDE_WEB builds with emscripten: run bash tools/build-web.sh")
endif()

# No fused multiply-add, as on the desktop; C++ exceptions are caught (the JSON reader throws).
add_compile_options(-ffp-contract=off -fexceptions -sUSE_SDL=0)
# Its standard library has coroutines only under std::experimental (see platform/web/compat/).
add_compile_options(-fcoroutines-ts -Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/compat)
add_compile_options(-include ${CMAKE_SOURCE_DIR}/platform/web/compat/process.h)
add_link_options(-fexceptions)

add_subdirectory(platform)

mergetide_sources(GAME_SOURCES play shell ui sound localization debug scenes)
add_library(mergetide_game STATIC ${GAME_SOURCES})
target_link_libraries(mergetide_game PUBLIC mergetide_engine)
target_include_directories(mergetide_game PUBLIC ${CMAKE_SOURCE_DIR})

mergetide_sources(REPLAY_SOURCES app/replay)
list(FILTER REPLAY_SOURCES EXCLUDE REGEX "/app/replay/(ReplayRun|ReplayWindow|ReplayOverlay)\\.cpp$")
list(APPEND REPLAY_SOURCES ${CMAKE_SOURCE_DIR}/app/GameScenes.cpp)
add_library(mergetide_replay STATIC ${REPLAY_SOURCES})
target_link_libraries(mergetide_replay PUBLIC mergetide_game)
target_compile_definitions(mergetide_replay PUBLIC MERGETIDE_VERSION="${PROJECT_VERSION}")
find_package(ZLIB REQUIRED)
target_include_directories(mergetide_replay PUBLIC ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(mergetide_replay PUBLIC ZLIB::ZLIB)
# The simulation's identity (its sources and math), as the desktop build stamps it.
mergetide_simulation_id(mergetide_replay)

mergetide_sources(APP_SOURCES app)
list(FILTER APP_SOURCES EXCLUDE REGEX "/(main|LeakSuppressions|GameScenes)\\.cpp$")
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/(replay|contactcheck)/")
list(APPEND APP_SOURCES ${CMAKE_SOURCE_DIR}/app/replay/ReplayRun.cpp ${CMAKE_SOURCE_DIR}/app/replay/ReplayWindow.cpp
     ${CMAKE_SOURCE_DIR}/app/replay/ReplayOverlay.cpp)
add_library(mergetide_app STATIC ${APP_SOURCES})
target_link_libraries(mergetide_app PUBLIC mergetide_replay mergetide_devices)

# The game's files go into a package the page loads beside the program.
add_executable(mergetide-web app/main.cpp)
target_link_libraries(mergetide-web PRIVATE mergetide_app)
set_target_properties(mergetide-web PROPERTIES OUTPUT_NAME mergetide SUFFIX ".js")
set(MERGETIDE_WEB_RUNTIME "FS,callMain,addRunDependency,removeRunDependency")
target_link_options(mergetide-web PRIVATE
  -sENVIRONMENT=web -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072 -sFETCH=1 -sFORCE_FILESYSTEM=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=${MERGETIDE_WEB_RUNTIME} -sEXPORTED_FUNCTIONS=_main,_mergetide_page_touched
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1 -lidbfs.js -lopenal -lGL)
