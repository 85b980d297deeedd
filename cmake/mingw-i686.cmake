# Cross build of the module and the stand-in simulator as 32-bit Windows
# programs with MinGW-w64 (i686), to run under Wine. The posix-threads
# compiler is used because the win32-threads one has no std::thread/mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(PALVANE_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${PALVANE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PALVANE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PALVANE_MINGW_PREFIX}-windres)
set(CMAKE_DLLTOOL ${PALVANE_MINGW_PREFIX}-dlltool)
set(CMAKE_OBJDUMP ${PALVANE_MINGW_PREFIX}-objdump)

# Doubles computed as on x86-64 (SSE2), not in the x87's longer registers,
# so both builds give the same numbers to the last bit.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Everything built needs only system DLLs, its host and Vorrel.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

set(CMAKE_FIND_ROOT_PATH /usr/${PALVANE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Header-only Debian packages serve the cross build too, through package
# files that expose only their own headers (never all of /usr/include).
get_filename_component(_palvane_cross ${CMAKE_CURRENT_LIST_DIR}/cross ABSOLUTE)
set(nlohmann_json_DIR ${_palvane_cross}/nlohmann_json CACHE PATH "")
set(CLI11_DIR ${_palvane_cross}/CLI11 CACHE PATH "")
