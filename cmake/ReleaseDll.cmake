# The release DLL, the one pilots install: the module in the simulator's ABI
# (Microsoft's), built with clang-cl and lld-link (cmake/clang-cl-i686.cmake).
#   bin/Modules/Palvane.dll   the module, its dialog templates built in
#   lib/*.lib                 import libraries made from src/release/imports
# The module's sources compile unchanged against src/host's declarations and
# mingw-w64's <windows.h>; src/release adds the pieces of Microsoft's static
# runtime the module needs and one-line wrappers for the C++ headers it
# includes. Its imports are the derived lists of src/release/imports, and
# nothing else: a new import fails the link until the lists are derived again
# (target palvane_imports), so every change of an import shows in a diff.
# Included from the top-level CMakeLists.txt, which stops after it.

include(${CMAKE_SOURCE_DIR}/cmake/ModuleSources.cmake)
find_program(PALVANE_LLVM_NM llvm-nm-14 REQUIRED)
find_program(PALVANE_LLVM_DLLTOOL llvm-dlltool-14 REQUIRED)
find_program(PALVANE_MINGW_DLLTOOL i686-w64-mingw32-dlltool REQUIRED)
find_program(PALVANE_PERL perl REQUIRED)

set(PALVANE_RELEASE_SOURCE ${CMAKE_SOURCE_DIR}/src/release)
set(PALVANE_IMPORTS ${PALVANE_RELEASE_SOURCE}/imports)

# How everything of the DLL compiles.
add_library(palvane_release_flags INTERFACE)
target_include_directories(palvane_release_flags INTERFACE ${PALVANE_RELEASE_SOURCE}/include
  ${CMAKE_SOURCE_DIR}/src/host ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/resources)
target_compile_definitions(palvane_release_flags INTERFACE
  PALVANE_DOWNLOAD_URL="${PALVANE_DOWNLOAD_URL}"
  # mingw-w64's headers under clang-cl: the x86 definitions of winnt.h, the
  # UCRT's declarations, and no mingw-only stdio or inline copies that would
  # import functions the C runtime DLL does not have.
  _X86_=1 _UCRT __USE_MINGW_ANSI_STDIO=0 __CRT__NO_INLINE)
target_compile_options(palvane_release_flags INTERFACE
  # Only our headers and mingw-w64's, no default system folders; mingw's
  # _mingw.h keeps __attribute__ only for a GNU C compiler.
  /X -imsvc${PALVANE_MINGW_INCLUDE} /clang:-fgnuc-version=4.2.1
  -fms-compatibility-version=19.29
  # Doubles in SSE2 registers, as in the other builds, so that all of them
  # compute the same numbers to the last bit.
  /arch:SSE2
  # No RTTI, no exceptions (the module throws nothing), no default libraries,
  # no thread-safe statics (they need the runtime's TLS support).
  /GR- /EHs-c- /Zl /Zc:threadSafeInit-
  # A Visual Studio release's protections: stack cookies; SafeSEH is the
  # linker's (below).
  /GS
  /W3 $<$<BOOL:${PALVANE_WARNINGS_AS_ERRORS}>:/WX>)

# The module's objects, and the runtime's (which a test module shares).
add_library(palvane_release_objs OBJECT ${PALVANE_MODULE_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/host/module_entry.cpp)
target_link_libraries(palvane_release_objs PRIVATE palvane_release_flags)
add_library(palvane_release_runtime OBJECT
  ${PALVANE_RELEASE_SOURCE}/runtime.cpp ${PALVANE_RELEASE_SOURCE}/delayload.cpp)
target_link_libraries(palvane_release_runtime PRIVATE palvane_release_flags)
set_property(SOURCE ${PALVANE_RELEASE_SOURCE}/runtime.cpp APPEND PROPERTY COMPILE_OPTIONS
  # The runtime's entry sets the cookie up; it must not check one itself.
  /GS-)
set(PALVANE_RELEASE_OBJECTS
  $<TARGET_OBJECTS:palvane_release_objs> $<TARGET_OBJECTS:palvane_release_runtime>)

# Import libraries from the derived lists.
file(GLOB PALVANE_IMPORT_LISTS CONFIGURE_DEPENDS ${PALVANE_IMPORTS}/*.def)
set(PALVANE_IMPORT_LIBRARIES "")
foreach(def IN LISTS PALVANE_IMPORT_LISTS)
  get_filename_component(dll ${def} NAME_WLE)
  set(lib ${CMAKE_BINARY_DIR}/lib/${dll}.lib)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${PALVANE_LLVM_DLLTOOL} -m i386 -k -d ${def} -l ${lib}
    DEPENDS ${def}
    COMMENT "Import library of ${dll}")
  list(APPEND PALVANE_IMPORT_LIBRARIES ${lib})
endforeach()
add_custom_target(palvane_import_libraries DEPENDS ${PALVANE_IMPORT_LIBRARIES})

# The command that derives the lists from the objects: into the tree with
# the target palvane_imports, into a folder of the build for the test that
# compares them with the tree.
set(PALVANE_DERIVE_IMPORTS ${PALVANE_PERL} ${PALVANE_RELEASE_SOURCE}/derive-imports.pl
  --nm ${PALVANE_LLVM_NM} --dlltool ${PALVANE_MINGW_DLLTOOL}
  --host-header ${CMAKE_SOURCE_DIR}/src/host/orbiter_sdk.h
  --library-header ${CMAKE_SOURCE_DIR}/src/host/vorrel.h
  --system ${PALVANE_MINGW_LIB}/libkernel32.a ${PALVANE_MINGW_LIB}/libuser32.a
           ${PALVANE_MINGW_LIB}/libgdi32.a ${PALVANE_MINGW_LIB}/libshell32.a
           ${PALVANE_MINGW_LIB}/libucrtbase.a)
add_custom_target(palvane_imports
  COMMAND ${PALVANE_DERIVE_IMPORTS} --out ${PALVANE_IMPORTS} ${PALVANE_RELEASE_OBJECTS}
  COMMAND_EXPAND_LISTS
  DEPENDS palvane_release_objs palvane_release_runtime
  COMMENT "Deriving src/release/imports from the module's objects")

add_library(Palvane MODULE ${PALVANE_RELEASE_OBJECTS} ${CMAKE_SOURCE_DIR}/resources/Palvane.rc)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/resources/Palvane.rc APPEND PROPERTY
  INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/resources ${PALVANE_MINGW_INCLUDE})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/resources/Palvane.rc APPEND PROPERTY
  COMPILE_DEFINITIONS _X86_=1)
add_dependencies(Palvane palvane_import_libraries)
target_link_libraries(Palvane PRIVATE ${PALVANE_IMPORT_LIBRARIES})
target_link_options(Palvane PRIVATE /nodefaultlib /manifest:no
  /safeseh /dynamicbase /nxcompat /subsystem:windows,6.01
  /opt:ref /opt:icf /delayload:Vorrel.dll
  # The same DLL from the same sources: no time stamp in the image.
  /Brepro)
set_target_properties(Palvane PROPERTIES PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY ${PALVANE_BIN_DIR}/Modules)

# A small DLL of a test (or its objects only: OBJECT first), built in the
# same ABI against the same headers, but without the module's runtime: no
# entry point, no /GS, no default libraries.
function(palvane_release_test_module name)
  set(type MODULE)
  if(ARGV1 STREQUAL "OBJECT")
    set(type OBJECT)
    list(POP_FRONT ARGN)
  endif()
  add_library(${name} ${type} ${ARGN})
  add_dependencies(${name} palvane_import_libraries)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src/host)
  target_compile_options(${name} PRIVATE /X -imsvc${PALVANE_MINGW_INCLUDE}
    /clang:-fgnuc-version=4.2.1 /GS- /Zl /EHs-c-)
  target_compile_definitions(${name} PRIVATE _X86_=1)
  target_link_options(${name} PRIVATE /nodefaultlib /noentry /manifest:no)
  set_target_properties(${name} PROPERTIES PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
