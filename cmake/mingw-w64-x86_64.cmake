# Cross-builds the Windows program (x86_64) with MinGW-w64, the variant with POSIX threads, so that
# std::thread and std::mutex work. Everything of the compiler's own (libgcc, libstdc++, winpthread)
# is linked statically: the program and its libraries need no DLL but those of Windows itself.
# Cross-built programs run under Wine through scripts/wine-run.sh, also from CTest.
#
#   cmake -S . -B build-win32 --toolchain cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVORIX4_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVORIX4_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVORIX4_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVORIX4_MINGW_TRIPLET}-windres)

# Headers and libraries only from the MinGW-w64 tree; programs (tools that run at build time) from
# the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TAVORIX4_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static makes the linker take libwinpthread's archive too, for executables and DLLs alike.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh
  ABSOLUTE)
