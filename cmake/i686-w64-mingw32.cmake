# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686-posix).
#
#   cmake -S . -B build-win32 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake -DQUORVEL_WINDOWS=OFF
#
# The posix-threads variant of the compiler is used: its libstdc++ has
# std::thread and std::mutex, which GoogleTest needs. Everything is linked
# statically, so the .exe files run under Wine, or on Windows, without the
# compiler's DLLs beside them. When Wine is installed, CTest runs the test
# programs through it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(QUORVEL_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVEL_MINGW_TRIPLE}-windres)

# Libraries and headers of the target only; programs are those of the build host.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_MINGW_TRIPLE})
# A Qt built for the target (scripts/provide-qt5-win32) lies outside that root:
# the prefixes given in CMAKE_PREFIX_PATH are roots too, so that find_package
# finds Qt5 and its modules there.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No link time in the PE header, so that the same sources give the same .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# Wine maps Windows file names to the host's names in the host's character
# set: under a UTF-8 locale every name can be mapped, in the C locale only ASCII.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(QUORVEL_WINE NAMES wine wine-stable)
  find_program(QUORVEL_ENV env)
  if(QUORVEL_WINE AND QUORVEL_ENV)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVEL_ENV} LC_ALL=C.UTF-8 ${QUORVEL_WINE})
  endif()
endif()
