# The build a pilot installs: the module against the simulator's own SDK and
# the payload library's, with MSVC on Windows (32-bit).
#
#   cmake -S . -B build/sdk -G "Visual Studio 17 2022" -A Win32
#         -DPALVANE_ORBITER_SDK=C:/Orbiter/Orbitersdk -DPALVANE_VORREL_SDK=C:/Vorrel/sdk
#
# With PALVANE_ORBITER_SDK set this makes the module and nothing else (no
# stand-ins, runner or tests) and the top-level CMakeLists.txt stops after it.
# It cannot run on the project's machines; keep it small.
#
# The SDK's entry library is not linked: besides the DLL's entry point it
# defines GetModuleVersion, which the module defines itself. The entry point
# comes from src/host/module_entry.cpp instead, as in the other builds.

set(PALVANE_ORBITER_SDK "" CACHE PATH
    "The simulator's SDK folder (include/, lib/): build the module against it (MSVC, 32-bit)")
set(PALVANE_VORREL_SDK "" CACHE PATH "The payload library's SDK folder (include/, lib/)")
if(NOT PALVANE_ORBITER_SDK)
  return()
endif()

if(NOT MSVC)
  message(FATAL_ERROR "PALVANE_ORBITER_SDK: the build against the simulator's SDK "
                      "needs MSVC on Windows")
endif()
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  message(FATAL_ERROR "PALVANE_ORBITER_SDK: the simulator loads 32-bit modules; "
                      "configure with -A Win32")
endif()
if(NOT PALVANE_VORREL_SDK)
  message(FATAL_ERROR "PALVANE_ORBITER_SDK needs PALVANE_VORREL_SDK, "
                      "the payload library's SDK folder")
endif()

set(PALVANE_ORBITER_SDK_HEADERS "Orbitersdk.h;ScnEditorAPI.h" CACHE STRING
    "The SDK headers that stand for orbiter_sdk.h (host API, vessel classes, editor page record)")
set(PALVANE_VORREL_HEADER "vorrel.h" CACHE STRING "The payload library's header")
set(PALVANE_ORBITER_ENTRY_LIBRARY "Orbitersdk.lib" CACHE STRING
    "The SDK's entry library, kept out of the link (it defines GetModuleVersion too)")

list(GET PALVANE_ORBITER_SDK_HEADERS 0 _palvane_sdk_header)
find_path(PALVANE_ORBITER_INCLUDE_DIR ${_palvane_sdk_header}
  PATHS ${PALVANE_ORBITER_SDK}/include ${PALVANE_ORBITER_SDK} NO_DEFAULT_PATH)
find_library(PALVANE_ORBITER_LIBRARY orbiter
  PATHS ${PALVANE_ORBITER_SDK}/lib ${PALVANE_ORBITER_SDK} NO_DEFAULT_PATH)
find_path(PALVANE_VORREL_INCLUDE_DIR ${PALVANE_VORREL_HEADER}
  PATHS ${PALVANE_VORREL_SDK}/include ${PALVANE_VORREL_SDK} NO_DEFAULT_PATH)
find_library(PALVANE_VORREL_LIBRARY Vorrel
  PATHS ${PALVANE_VORREL_SDK}/lib ${PALVANE_VORREL_SDK} NO_DEFAULT_PATH)
foreach(_palvane_var PALVANE_ORBITER_INCLUDE_DIR PALVANE_ORBITER_LIBRARY
                     PALVANE_VORREL_INCLUDE_DIR PALVANE_VORREL_LIBRARY)
  if(NOT ${_palvane_var})
    message(FATAL_ERROR "${_palvane_var} not found in the SDK folders; set it to the file's path")
  endif()
endforeach()

# The module includes "orbiter_sdk.h" and "vorrel.h": headers of those names
# here stand for the SDKs' own.
set(_palvane_sdk_include ${CMAKE_BINARY_DIR}/sdk-include)
string(CONCAT _palvane_text "// Written by cmake/RealSdk.cmake: the simulator's SDK in place of "
       "src/host.\n#pragma once\n")
foreach(_palvane_header IN LISTS PALVANE_ORBITER_SDK_HEADERS)
  string(APPEND _palvane_text "#include <${_palvane_header}>\n")
endforeach()

# The entry point calls the host's InitLib and the version its Date2Int; an
# SDK that declares them only in its entry library gets them declared here.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_INCLUDES ${PALVANE_ORBITER_INCLUDE_DIR})
set(CMAKE_REQUIRED_DEFINITIONS -DNOMINMAX)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY) # declared is enough; nothing to link
check_cxx_source_compiles("${_palvane_text}
int main() { HINSTANCE h = 0; char d[] = \"Apr 25 2006\"; InitLib(h); return Date2Int(d); }"
  PALVANE_ORBITER_SDK_DECLARES_ENTRY)
unset(CMAKE_REQUIRED_INCLUDES)
unset(CMAKE_REQUIRED_DEFINITIONS)
unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
if(NOT PALVANE_ORBITER_SDK_DECLARES_ENTRY)
  string(APPEND _palvane_text "OAPIFUNC void InitLib(HINSTANCE hModule);\n"
         "OAPIFUNC int Date2Int(char *date);\n")
endif()
file(CONFIGURE OUTPUT ${_palvane_sdk_include}/orbiter_sdk.h CONTENT "${_palvane_text}")
if(NOT PALVANE_VORREL_HEADER STREQUAL "vorrel.h")
  file(CONFIGURE OUTPUT ${_palvane_sdk_include}/vorrel.h
       CONTENT "#pragma once\n#include <orbiter_sdk.h>\n#include <${PALVANE_VORREL_HEADER}>\n")
endif()

# module_entry.cpp sits beside our orbiter_sdk.h, which a quoted include
# finds first; compiled from a copy it gets the SDK's.
configure_file(${CMAKE_SOURCE_DIR}/src/host/module_entry.cpp
               ${CMAKE_BINARY_DIR}/sdk-entry/module_entry.cpp COPYONLY)

enable_language(RC)
include(${CMAKE_SOURCE_DIR}/cmake/ModuleSources.cmake)
add_library(Palvane MODULE ${PALVANE_MODULE_SOURCES} ${CMAKE_BINARY_DIR}/sdk-entry/module_entry.cpp
            ${CMAKE_SOURCE_DIR}/resources/Palvane.rc)
target_include_directories(Palvane PRIVATE ${_palvane_sdk_include} ${PALVANE_ORBITER_INCLUDE_DIR}
  ${PALVANE_VORREL_INCLUDE_DIR} ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/resources)
# ANSI throughout: <windows.h> renames VESSEL::GetClassName as it does the
# Win32 function, and the name must match the simulator's export.
target_compile_definitions(Palvane PRIVATE NOMINMAX _CRT_SECURE_NO_WARNINGS
  PALVANE_DOWNLOAD_URL="${PALVANE_DOWNLOAD_URL}")
target_link_libraries(Palvane PRIVATE ${PALVANE_ORBITER_LIBRARY} ${PALVANE_VORREL_LIBRARY}
  delayimp user32 gdi32 shell32)
target_link_options(Palvane PRIVATE /DELAYLOAD:Vorrel.dll
  /NODEFAULTLIB:${PALVANE_ORBITER_ENTRY_LIBRARY})
set_target_properties(Palvane PROPERTIES PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/$<CONFIG>/Modules)
message(STATUS "Palvane against the simulator's SDK ${PALVANE_ORBITER_SDK} "
               "and the payload library's ${PALVANE_VORREL_SDK}")
