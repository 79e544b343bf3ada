# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, POSIX-thread
# variant (std::thread and std::mutex need it). Used to build Qt; Qt's own
# installed toolchain file loads this one again for the clock.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZORBEL_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ZORBEL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZORBEL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZORBEL_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZORBEL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
