# Debian's own source packages, fetched once into build/sources/ of the source tree (never
# committed) by tools/debian-source.sh, at configure time when they are not there yet.
#   mergetide_debian_source(<var> PACKAGE VERSION)   sets <var> to the unpacked source folder
include_guard(GLOBAL)

function(mergetide_debian_source out package version)
  set(fetcher "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/debian-source.sh")
  execute_process(COMMAND bash "${fetcher}" "${package}" "${version}"
                  OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_VARIABLE problem RESULT_VARIABLE failed)
  if(failed OR NOT IS_DIRECTORY "${dir}")
    message(FATAL_ERROR "Debian's source of ${package} ${version} is needed and could not be fetched "
                        "(run tools/setup.sh first):\n${problem}")
  endif()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()
