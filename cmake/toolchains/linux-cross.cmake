# Shared part of the Linux cross toolchains: Debian's cross compiler for
# CROSS_TRIPLE, its libraries under /usr/${CROSS_TRIPLE}, and qemu-user
# (CROSS_QEMU) as the emulator that CTest runs every test through, told
# with -L where the target's loader and libraries are.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(CROSS_QEMU_PATH ${CROSS_QEMU})
if(CROSS_QEMU_PATH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_QEMU_PATH} -L /usr/${CROSS_TRIPLE})
endif()
