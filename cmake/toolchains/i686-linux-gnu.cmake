# 32-bit x86 Linux: long and off_t are 32 bits unless asked otherwise.
# Debian: g++-i686-linux-gnu qemu-user.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CROSS_TRIPLE i686-linux-gnu)
set(CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
