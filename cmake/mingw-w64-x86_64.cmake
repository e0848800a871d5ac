# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers, the
# posix thread model ones, which have std::thread.
#   cmake -S . -B build-win --toolchain cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_FIND_ROOT_PATH=<prefix with GoogleTest and CLI11 for the target>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and packages come from the target's prefixes only, never the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# MinGW's C++ runtime is linked as DLLs, which Qt's DLLs load too: one runtime
# in a process, shared by the programs, the runner's drawing module and Qt.
# Programs run beside the runtime's DLLs (scripts/windows.sh's WINEPATH, the
# deployed folder).

# Tests run on this machine through Wine, in a Wine prefix of the build's
# own, and are listed when CTest runs rather than when they are built, so
# that building needs no Wine.
find_program(VESTREL_WINE NAMES wine wine64)
if(VESTREL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
      ${VESTREL_WINE})
endif()
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
