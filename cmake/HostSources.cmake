# The stand-in host's sources, the one list both builds compile: natively
# into the shared library palvane_host with the Win32 subset (sim/win32),
# on win32 into orbiter.exe with what only the Windows host needs
# (sim/win32build). The release build makes the module alone and runs it in
# the win32 build's stand-ins.
file(GLOB PALVANE_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/sim/host/*.cpp)
if(WIN32)
  file(GLOB PALVANE_HOST_PLATFORM_SOURCES CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/sim/win32build/*.cpp)
else()
  file(GLOB PALVANE_HOST_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/sim/win32/*.cpp)
endif()
list(APPEND PALVANE_HOST_SOURCES ${PALVANE_HOST_PLATFORM_SOURCES})
