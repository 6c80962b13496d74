# The math routines of the simulation, one implementation for every build: the float (and
# the double sine and cosine) routines of musl 1.2.3, compiled from Debian's musl source
# under names of their own (platform/libm/LibmNames.h), with IEEE basic operations only and
# no contraction, so the desktop and the WebAssembly build compute the same bits.
#   target mergetide_libm        static library; C declarations in platform/libm/Libm.h
#   MERGETIDE_LIBM_SOURCE_ID     the musl package and version, for the simulation's identity
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake")

# musl's sources are C: compiled by the C compiler of the C++ compiler's kind (clang's beside
# clang++, as in the fuzz build), so both see the same flags.
if(NOT CMAKE_C_COMPILER AND NOT DEFINED ENV{CC} AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  string(REGEX REPLACE "clang\\+\\+([^/]*)$" "clang\\1" mergetide_c_compiler "${CMAKE_CXX_COMPILER}")
  if(EXISTS "${mergetide_c_compiler}")
    set(CMAKE_C_COMPILER "${mergetide_c_compiler}")
  endif()
endif()
enable_language(C)
set(MERGETIDE_LIBM_PACKAGE musl)
set(MERGETIDE_LIBM_VERSION 1.2.3-1)
set(MERGETIDE_LIBM_SOURCE_ID "${MERGETIDE_LIBM_PACKAGE} ${MERGETIDE_LIBM_VERSION}" CACHE INTERNAL "")
mergetide_debian_source(mergetide_musl_dir ${MERGETIDE_LIBM_PACKAGE} ${MERGETIDE_LIBM_VERSION})

set(MERGETIDE_LIBM_ROUTINES
  sinf cosf __sindf __cosdf __rem_pio2f __rem_pio2_large
  sin cos __sin __cos __rem_pio2
  atan2f atanf acosf asinf
  expf exp2f exp2f_data logf logf_data log2f log2f_data powf powf_data
  __math_oflowf __math_uflowf __math_xflowf __math_divzerof __math_invalidf
  scalbn floor)
set(MERGETIDE_LIBM_SOURCES "")
foreach(routine IN LISTS MERGETIDE_LIBM_ROUTINES)
  list(APPEND MERGETIDE_LIBM_SOURCES "${mergetide_musl_dir}/src/math/${routine}.c")
endforeach()
set(MERGETIDE_LIBM_DIR "${CMAKE_CURRENT_LIST_DIR}/../platform/libm")
cmake_path(NORMAL_PATH MERGETIDE_LIBM_DIR)

add_library(mergetide_libm STATIC ${MERGETIDE_LIBM_SOURCES})
set_target_properties(mergetide_libm PROPERTIES C_STANDARD 99 C_EXTENSIONS ON POSITION_INDEPENDENT_CODE ON)
target_include_directories(mergetide_libm PRIVATE "${mergetide_musl_dir}/src/internal" "${mergetide_musl_dir}/src/math"
                                                  "${mergetide_musl_dir}/arch/generic")
# musl's code as it stands: its warnings are not ours to fix, but a call to an undeclared
# function (which C would take to return an int) is refused, as musl's own build does.
target_compile_options(mergetide_libm PRIVATE "SHELL:-include \"${MERGETIDE_LIBM_DIR}/MuslPrelude.h\"" -ffp-contract=off
                       -Wno-all -Wno-extra -Wno-parentheses -Wno-unused-parameter -Wno-sign-compare
                       -Werror=implicit-function-declaration)
# Nor is it ours to change: musl shifts signed integers left as every C compiler does (the
# undefined-behaviour checker would stop there); the address checker still looks at it.
if(MERGETIDE_SANITIZE OR MERGETIDE_FUZZ)
  target_compile_options(mergetide_libm PRIVATE -fno-sanitize=shift)
endif()

# The table of the routines' bits on fixed inputs (tests/libm/MathTable.cpp): every build must
# print tests/libm/math-table.txt, the WebAssembly build too (tools/math-table-check.sh).
add_executable(mergetide_math_table "${CMAKE_CURRENT_LIST_DIR}/../tests/libm/MathTable.cpp")
target_include_directories(mergetide_math_table PRIVATE "${MERGETIDE_LIBM_DIR}/..")
target_link_libraries(mergetide_math_table PRIVATE mergetide_libm)
