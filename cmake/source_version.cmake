# Writes OUTPUT, the definition of VersionText(): the project's version and,
# in a git checkout, the source commit ("0.2.0+g651b7fc", ".dirty" with
# uncommitted changes). Run at every build, it rewrites the file only when
# the text changed, so that an unchanged tree rebuilds nothing.
set(text "${VERSION}")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=7 HEAD WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND commit)
    set(text "${text}+g${commit}")
    execute_process(COMMAND "${GIT_EXECUTABLE}" status --porcelain --untracked-files=no
                    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      set(text "${text}.dirty")
    endif()
  endif()
endif()
set(content "// Made by cmake/source_version.cmake at build time.\n#include \"experiment/version.h\"\n\nconst char* vestrel::VersionText() { return \"${text}\"; }\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
