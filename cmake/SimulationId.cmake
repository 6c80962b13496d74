# The simulation's identity, stamped on every replay in place of a build id: the version, and a
# hash of everything that decides how a game plays out from its input — the sources of the engine
# and the game (platform/, the game's folders, app/), the game's files (assets/), the Box2D and
# math sources the build compiles (by Debian package and version) and the floating-point mode.
# The compiler, the processor and the optimisation are left out: with IEEE basic operations,
# no contraction and the game's own math they do not change a bit, so the desktop build and the
# WebAssembly build of one source tree carry the same identity, and any change to the game gives
# another. Made at build time, so an edit without a new configure is seen too.
#
#   mergetide_simulation_id(<target>)   gives <target> the generated app/replay/SimulationId.h
#   cmake -P SimulationId.cmake         (the build step itself; see the variables below)
cmake_minimum_required(VERSION 3.25)

# The folders of the source tree whose files make up the simulation.
set(MERGETIDE_SIMULATION_FOLDERS platform play shell ui sound localization debug scenes app assets)
# The build's own files that choose how Box2D and the math are compiled.
set(MERGETIDE_SIMULATION_BUILD_FILES cmake/Box2DFromSource.cmake cmake/SharedMath.cmake cmake/Determinism.cmake)

if(CMAKE_SCRIPT_MODE_FILE)
  # The build step: ROOT (source tree), FILES (a file listing the paths), EXTRA (the versions and
  # the floating-point mode), VERSION, TEMPLATE and OUT.
  file(STRINGS "${FILES}" paths)
  set(listing "")
  foreach(path IN LISTS paths)
    file(SHA256 "${ROOT}/${path}" digest)
    string(APPEND listing "${digest}  ${path}\n")
  endforeach()
  string(APPEND listing "${EXTRA}\n")
  string(SHA256 digest "${listing}")
  string(SUBSTRING "${digest}" 0 16 digest)
  set(MERGETIDE_SIMULATION_ID "${VERSION} sim-${digest}")
  configure_file("${TEMPLATE}" "${OUT}" @ONLY)
  return()
endif()

include_guard(GLOBAL)

function(mergetide_simulation_id target)
  set(paths "")
  foreach(folder IN LISTS MERGETIDE_SIMULATION_FOLDERS)
    file(GLOB_RECURSE found LIST_DIRECTORIES false CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}"
         "${CMAKE_SOURCE_DIR}/${folder}/*")
    list(APPEND paths ${found})
  endforeach()
  list(APPEND paths ${MERGETIDE_SIMULATION_BUILD_FILES})
  # Editors' leftovers are not sources.
  list(FILTER paths EXCLUDE REGEX "(^|/)\\.|~$|\\.swp$|\\.orig$|\\.rej$")
  list(SORT paths)
  set(listed "${CMAKE_BINARY_DIR}/generated/simulation-files.txt")
  string(REPLACE ";" "\n" text "${paths}")
  file(CONFIGURE OUTPUT "${listed}" CONTENT "${text}\n")
  set(absolute "")
  foreach(path IN LISTS paths)
    list(APPEND absolute "${CMAKE_SOURCE_DIR}/${path}")
  endforeach()

  set(extra "box2d ${MERGETIDE_BOX2D_SOURCE_ID} | math ${MERGETIDE_LIBM_SOURCE_ID} | floating point ${MERGETIDE_FLOAT_MODE}")
  set(out "${CMAKE_BINARY_DIR}/generated/app/replay/SimulationId.h")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" "-DROOT=${CMAKE_SOURCE_DIR}" "-DFILES=${listed}" "-DEXTRA=${extra}"
            "-DVERSION=${PROJECT_VERSION}" "-DTEMPLATE=${CMAKE_SOURCE_DIR}/app/replay/SimulationId.h.in"
            "-DOUT=${out}" -P "${CMAKE_SOURCE_DIR}/cmake/SimulationId.cmake"
    DEPENDS ${absolute} "${listed}" "${CMAKE_SOURCE_DIR}/app/replay/SimulationId.h.in"
    COMMENT "The simulation's identity"
    VERBATIM)
  add_custom_target(${target}_simulation_id DEPENDS "${out}")
  add_dependencies(${target} ${target}_simulation_id)
  target_include_directories(${target} PUBLIC "${CMAKE_BINARY_DIR}/generated")
endfunction()
