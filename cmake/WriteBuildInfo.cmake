# Run at every build (cmake -P): writes the version header with the checkout's commit, and
# rewrites it only when the text changes, so an unchanged commit recompiles nothing.
# In: SOURCE_DIR, OUTPUT, VERSION, COMMIT_OVERRIDE (may be empty).
set(commit "${COMMIT_OVERRIDE}")
if(commit STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      set(commit "")
    else()
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} diff --quiet HEAD -- RESULT_VARIABLE dirty
                      OUTPUT_QUIET ERROR_QUIET)
      if(dirty)
        string(APPEND commit "-modified")
      endif()
    endif()
  endif()
endif()
if(commit STREQUAL "")
  # A source tarball: no history to ask.
  set(commit "unknown")
endif()
set(text "#pragma once\n// Written by the build (cmake/WriteBuildInfo.cmake).\n#define CUBIKLO_VERSION \"${VERSION}\"\n#define CUBIKLO_COMMIT \"${commit}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
