# The win32 build's stand-ins with the release DLL in place of the MinGW one:
# a copy of its bin folder (orbiter.exe, palvane-sim.exe, Vorrel.dll, Config,
# Modules) with the release build's modules put into Modules.
#   cmake -DFROM=build/win32/bin -DTO=folder -DDLL=Palvane.dll -DPROBE=AbiProbe.dll -P Layout.cmake
cmake_minimum_required(VERSION 3.25)
foreach(file orbiter.exe palvane-sim.exe Vorrel.dll)
  if(NOT EXISTS ${FROM}/${file})
    message(FATAL_ERROR "${FROM}/${file} is missing: the release DLL runs in the stand-ins of "
                        "the win32 build (cmake --preset win32 && cmake --build build/win32)")
  endif()
endforeach()
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO})
file(REMOVE ${TO}/Modules/Palvane.dll)
file(COPY ${DLL} ${PROBE} DESTINATION ${TO}/Modules)
