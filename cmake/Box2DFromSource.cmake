# Box2D 2.4.1 compiled from Debian's own source package (the version the system's libbox2d
# is built from), the same way in every build: without contraction into fused multiply-adds,
# and with its sinf, cosf, atan2f and expf sent to the game's own math (SharedMath.cmake).
# Every source that includes Box2D's headers, Box2D's own and the engine's, reads
# platform/libm/Box2DMath.h first, so the inline rotations in those headers agree too.
#   target box2d::box2d          static library with Box2D's public headers
#   MERGETIDE_BOX2D_SOURCE_ID    the package and version, for the simulation's identity
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/SharedMath.cmake")

set(MERGETIDE_BOX2D_PACKAGE box2d)
set(MERGETIDE_BOX2D_VERSION 2.4.1-3)
set(MERGETIDE_BOX2D_SOURCE_ID "${MERGETIDE_BOX2D_PACKAGE} ${MERGETIDE_BOX2D_VERSION}" CACHE INTERNAL "")
mergetide_debian_source(mergetide_box2d_dir ${MERGETIDE_BOX2D_PACKAGE} ${MERGETIDE_BOX2D_VERSION})

file(GLOB_RECURSE MERGETIDE_BOX2D_SOURCES "${mergetide_box2d_dir}/src/*.cpp")
# A probe of the flags Box2D is compiled with (tests/physics/Box2DFlagsTest.cpp).
list(APPEND MERGETIDE_BOX2D_SOURCES "${MERGETIDE_LIBM_DIR}/ContractionProbe.cpp")
add_library(mergetide_box2d STATIC ${MERGETIDE_BOX2D_SOURCES})
add_library(box2d::box2d ALIAS mergetide_box2d)
set_target_properties(mergetide_box2d PROPERTIES CXX_STANDARD 11 CXX_EXTENSIONS OFF POSITION_INDEPENDENT_CODE ON)
target_include_directories(mergetide_box2d SYSTEM PUBLIC "${mergetide_box2d_dir}/include")
target_include_directories(mergetide_box2d PRIVATE "${mergetide_box2d_dir}/src")
target_compile_options(mergetide_box2d PRIVATE -ffp-contract=off -w)
target_compile_options(mergetide_box2d PUBLIC "SHELL:-include \"${MERGETIDE_LIBM_DIR}/Box2DMath.h\"")
target_link_libraries(mergetide_box2d PUBLIC mergetide_libm)
