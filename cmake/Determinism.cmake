# Replays play a game again from its input alone, so the same build must compute the
# same numbers every time. Flags that let the compiler reorder or drop floating-point
# work break that; they are refused here.
set(MERGETIDE_UNSAFE_MATH_FLAGS
  -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math -freciprocal-math
  -ffinite-math-only -fno-signed-zeros -fno-trapping-math -ffp-contract=fast -fcx-limited-range)
string(TOUPPER "${CMAKE_BUILD_TYPE}" mergetide_build_type)
set(mergetide_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${mergetide_build_type}}")
get_directory_property(mergetide_options COMPILE_OPTIONS)
string(APPEND mergetide_flags " ${mergetide_options}")
separate_arguments(mergetide_flag_list UNIX_COMMAND "${mergetide_flags}")
foreach(flag IN LISTS mergetide_flag_list)
  if(flag IN_LIST MERGETIDE_UNSAFE_MATH_FLAGS)
    message(FATAL_ERROR "${flag} changes floating-point results from build to build and run to run, "
                        "so replays would not play back; build without it (see the README, Determinism)")
  endif()
endforeach()

# The build id stamped on every replay: the commit (with "+changes" when the tree differs
# from it), the compiler and the flags that change the numbers. Made at configure time.
execute_process(COMMAND git -C "${CMAKE_SOURCE_DIR}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE mergetide_commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_failed)
if(git_failed OR mergetide_commit STREQUAL "")
  set(mergetide_commit "nocommit")
else()
  execute_process(COMMAND git -C "${CMAKE_SOURCE_DIR}" diff --quiet HEAD RESULT_VARIABLE mergetide_changed ERROR_QUIET)
  if(mergetide_changed)
    string(APPEND mergetide_commit "+changes")
  endif()
endif()
string(REPLACE ";" " " mergetide_flags "${mergetide_flags}")
string(STRIP "${mergetide_flags}" mergetide_flags)
set(MERGETIDE_BUILD_ID
    "${PROJECT_VERSION} ${mergetide_commit} ${CMAKE_CXX_COMPILER_ID}-${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_SYSTEM_PROCESSOR} ${CMAKE_BUILD_TYPE} [${mergetide_flags}]")
if(MERGETIDE_SANITIZE)
  string(APPEND MERGETIDE_BUILD_ID " sanitized")
endif()
configure_file("${CMAKE_SOURCE_DIR}/app/replay/BuildId.h.in" "${CMAKE_BINARY_DIR}/generated/app/replay/BuildId.h" @ONLY)
