# The win32 build's layout, as the simulator has it on Windows:
#   bin/orbiter.exe          the stand-in simulator: the runner with the host
#                            built in; it exports the host API, and its import
#                            library is what modules and the payload library
#                            link against
#   bin/palvane-sim.exe      the runner's name for users: runs orbiter.exe
#   bin/Vorrel.dll           the stand-in payload library
#   bin/Modules/Palvane.dll  the deck module with its dialog templates built in,
#                            bound to Vorrel.dll by delayed loading
# orbiter.exe and Vorrel.dll also export the names of the simulator's ABI
# that the release DLL imports (src/release/imports), so that either DLL can
# be loaded. Included from the top-level CMakeLists.txt after all targets
# exist.
enable_language(RC)

find_program(PALVANE_DLLTOOL NAMES ${CMAKE_DLLTOOL} i686-w64-mingw32-dlltool REQUIRED)
find_program(PALVANE_OBJDUMP NAMES ${CMAKE_OBJDUMP} i686-w64-mingw32-objdump REQUIRED)

# The host: built into orbiter.exe, which exports it (ENABLE_EXPORTS makes the
# import library, lib/liborbiter.dll.a). sim/win32build holds what only the
# Windows host needs: recording the module's Win32 calls and the like.
include(${CMAKE_SOURCE_DIR}/cmake/HostSources.cmake)
target_sources(orbiter PRIVATE ${PALVANE_HOST_SOURCES})
target_compile_definitions(orbiter PRIVATE PALVANE_HOST_BUILD)
# What the host's sources need (palvane_host stands for it on Windows).
target_link_libraries(orbiter PRIVATE palvane_host user32 gdi32 shell32)
set_target_properties(orbiter PROPERTIES ENABLE_EXPORTS ON)

add_executable(palvane-sim ${CMAKE_SOURCE_DIR}/sim/launcher/palvane-sim.c)
add_dependencies(palvane-sim orbiter)

# The payload library. Its .def file (written by the linker) gives the
# delay-import library the module links with instead of the import library.
set(PALVANE_VORREL_DEF ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/Vorrel.def)
set(PALVANE_VORREL_DELAY ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/libvorrel_delay.a)
set_target_properties(Vorrel PROPERTIES PREFIX "")
target_sources(Vorrel PRIVATE ${CMAKE_SOURCE_DIR}/sim/vorrel/Vorrel.rc)
target_link_options(Vorrel PRIVATE -Wl,--output-def,${PALVANE_VORREL_DEF})
add_custom_command(OUTPUT ${PALVANE_VORREL_DELAY}
  COMMAND ${PALVANE_DLLTOOL} -d ${PALVANE_VORREL_DEF} -D Vorrel.dll -y ${PALVANE_VORREL_DELAY}
  DEPENDS Vorrel $<TARGET_FILE:Vorrel>
  COMMENT "Delay-import library of Vorrel.dll")
add_custom_target(vorrel_delay_lib DEPENDS ${PALVANE_VORREL_DELAY})
add_library(vorrel_delay INTERFACE)
target_link_libraries(vorrel_delay INTERFACE ${PALVANE_VORREL_DELAY})
add_dependencies(vorrel_delay vorrel_delay_lib)
add_dependencies(Palvane vorrel_delay_lib)

# The module: the dialog templates are compiled in, and the real DLL's only
# exports are the six functions the host enters it through.
target_sources(Palvane PRIVATE ${CMAKE_SOURCE_DIR}/resources/Palvane.rc)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/resources/Palvane.rc APPEND PROPERTY
  INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/resources)

# No package here: this build's DLL binds only to the stand-ins (its host
# imports carry g++'s names), so it must never reach a pilot; the release
# build makes the package (cmake/Package.cmake). A folder configured before
# may still hold CPack's files, with which CMake would offer a package
# target, and a zip of that DLL: both go.
file(REMOVE ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake
  ${CMAKE_BINARY_DIR}/package/Palvane-${PROJECT_VERSION}.zip)

if(BUILD_TESTING)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/dllcheck ${CMAKE_BINARY_DIR}/tests/dllcheck)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/wine ${CMAKE_BINARY_DIR}/tests/wine)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/realsim ${CMAKE_BINARY_DIR}/tests/realsim)
endif()
