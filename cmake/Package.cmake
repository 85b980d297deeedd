# The add-on as users install it: one zip, unpacked into the simulator's own
# folder.
#
#   cmake --build build/release --target package  ->  build/release/package/Palvane-1.0.zip
#
#   Modules/Palvane.dll           the release DLL (or PALVANE_PACKAGE_DLL)
#   Config/Vessels/Palvane.cfg    its class file, the only one: the example
#                                 scenarios fly the simulator's stock ships,
#                                 whose class files the simulator has (the
#                                 stand-in's own live in examples/ and stay there)
#   Html/Vessels/Palvane.chm      the help file (cmake/Help.cmake)
#   Scenarios/Palvane/*.scn       the example scenarios
#   Doc/Palvane/...               pilots' and scenario authors' documentation
#
# Only the component "addon" goes in, so install rules of the stand-in
# simulator never reach the zip; the stand-in Vorrel.dll above all must not,
# as users install the real payload library themselves.
# Included from the top-level CMakeLists.txt after cmake/Help.cmake and
# before tests/.

set(PALVANE_PACKAGE_COMPONENT addon)

# Fails the install with a message instead of a bare "file not found".
function(palvane_package_require file why)
  install(CODE "if(NOT EXISTS \"${file}\")
  message(FATAL_ERROR \"${file} is missing: ${why}\")
endif()" COMPONENT ${PALVANE_PACKAGE_COMPONENT})
endfunction()

# The DLL: the release build's, the one in the simulator's ABI (natively:
# build/release's), or one named in PALVANE_PACKAGE_DLL, e.g. a Visual
# Studio build against the simulator's SDK. Never the win32 build's: that
# DLL imports the host with g++'s names, which the simulator does not have,
# and that build makes no package (cmake/Win32Build.cmake).
set(PALVANE_PACKAGE_DLL "" CACHE FILEPATH
    "Palvane.dll for the package; empty: the release build's (natively: build/release's)")
if(NOT PALVANE_PACKAGE_DLL AND PALVANE_RELEASE_DLL)
  set(PALVANE_PACKAGE_DLL_FILE "")
  install(TARGETS Palvane LIBRARY DESTINATION Modules COMPONENT ${PALVANE_PACKAGE_COMPONENT})
else()
  if(PALVANE_PACKAGE_DLL)
    set(PALVANE_PACKAGE_DLL_FILE ${PALVANE_PACKAGE_DLL})
  else()
    set(PALVANE_PACKAGE_DLL_FILE ${CMAKE_SOURCE_DIR}/build/release/bin/Modules/Palvane.dll)
    message(STATUS "Package: Modules/Palvane.dll comes from the release preset: "
                   "${PALVANE_PACKAGE_DLL_FILE}")
  endif()
  string(CONCAT why "the DLL comes from the release preset "
         "(cmake --preset release && cmake --build build/release) or PALVANE_PACKAGE_DLL")
  palvane_package_require(${PALVANE_PACKAGE_DLL_FILE} "${why}")
  install(FILES ${PALVANE_PACKAGE_DLL_FILE} DESTINATION Modules
          COMPONENT ${PALVANE_PACKAGE_COMPONENT} OPTIONAL)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/resources/Palvane.cfg DESTINATION Config/Vessels
        COMPONENT ${PALVANE_PACKAGE_COMPONENT})

palvane_package_require(${PALVANE_HELP_FILE}
  "the help file needs chmcmd (apt-get install fp-utils) and the target palvane_help")
install(FILES ${PALVANE_HELP_FILE} DESTINATION Html/Vessels
        COMPONENT ${PALVANE_PACKAGE_COMPONENT} OPTIONAL)

set(PALVANE_EXAMPLE_SCENARIOS ${CMAKE_SOURCE_DIR}/examples/Scenarios/Palvane)
if(EXISTS ${PALVANE_EXAMPLE_SCENARIOS})
  install(DIRECTORY ${PALVANE_EXAMPLE_SCENARIOS}/ DESTINATION Scenarios/Palvane
          COMPONENT ${PALVANE_PACKAGE_COMPONENT} FILES_MATCHING PATTERN "*.scn")
endif()

install(FILES ${CMAKE_SOURCE_DIR}/docs/pilots.md ${CMAKE_SOURCE_DIR}/docs/authors.md
        DESTINATION Doc/Palvane COMPONENT ${PALVANE_PACKAGE_COMPONENT})
install(FILES ${CMAKE_SOURCE_DIR}/docs/images/hud.png DESTINATION Doc/Palvane/images
        COMPONENT ${PALVANE_PACKAGE_COMPONENT})

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Palvane)
set(CPACK_PACKAGE_VENDOR Palvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Palvane cargo deck for the Orbiter space flight simulator")
set(CPACK_PACKAGE_FILE_NAME Palvane-${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Unpacked straight into the simulator's folder: no folder of its own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Palvane;${PALVANE_PACKAGE_COMPONENT};/")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR ZIP)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/")
include(CPack)

# Natively tests/ adds every test group; the release build adds its own.
if(BUILD_TESTING AND PALVANE_RELEASE_DLL)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/package ${CMAKE_BINARY_DIR}/tests/package)
endif()
