# Windows x86-64 with mingw-w64 (Debian g++-mingw-w64-x86-64-posix), the
# posix thread model. The C and C++ runtimes and winpthread are linked
# statically, so the .exe files need no DLL beside them.
#
# wine (Debian wine, wine64) runs the tests: WINEDEBUG=-all keeps its
# diagnostics out of the output the tests compare, and setarch -R turns off
# address space randomisation for it and the programs it starts. With it on,
# about one process start in a few thousand fails ("failed to map the shared
# user data", CreateProcess error 1359), when the randomised layout happens
# to take the address Windows reserves for that page.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(WINE_PATH wine)
find_program(SETARCH_PATH setarch)
if(WINE_PATH AND SETARCH_PATH)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEDEBUG=-all ${SETARCH_PATH} x86_64 -R ${WINE_PATH})
endif()
