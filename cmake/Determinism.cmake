# Replays play a game again from its input alone, so the same build must compute the
# same numbers every time. Flags that let the compiler reorder or drop floating-point
# work break that; they are refused here.
set(MERGETIDE_UNSAFE_MATH_FLAGS
  -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math -freciprocal-math
  -ffinite-math-only -fno-signed-zeros -fno-trapping-math -ffp-contract=fast -ffp-contract=on -ffp-model=fast -fcx-limited-range)
string(TOUPPER "${CMAKE_BUILD_TYPE}" mergetide_build_type)
set(mergetide_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${mergetide_build_type}} ${CMAKE_C_FLAGS} ${CMAKE_C_FLAGS_${mergetide_build_type}}")
get_directory_property(mergetide_options COMPILE_OPTIONS)
string(APPEND mergetide_flags " ${mergetide_options}")
separate_arguments(mergetide_flag_list UNIX_COMMAND "${mergetide_flags}")
foreach(flag IN LISTS mergetide_flag_list)
  if(flag IN_LIST MERGETIDE_UNSAFE_MATH_FLAGS)
    message(FATAL_ERROR "${flag} changes floating-point results from build to build and run to run, "
                        "so replays would not play back; build without it (see the README, Determinism)")
  endif()
endforeach()

# No contraction of a * b + c into one fused multiply-add: where the processor has one, the
# compiler may fuse or not as it likes, and a fused result is rounded once instead of twice, so
# the same source would give other bits on another target. Box2D and the math get it too.
add_compile_options(-ffp-contract=off)

# The floating-point mode, part of the simulation's identity (SimulationId.cmake): the forced
# contraction, and any flag the builder adds that changes how floats are computed.
set(MERGETIDE_FLOAT_MODE "-ffp-contract=off")
foreach(flag IN LISTS mergetide_flag_list)
  if(flag MATCHES "^-(mfpmath=.*|ffloat-store|fexcess-precision=.*|frounding-math|fsignaling-nans|ffp-model=.*|m32|m80387)$")
    string(APPEND MERGETIDE_FLOAT_MODE " ${flag}")
  endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/SimulationId.cmake")
