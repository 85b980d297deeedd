# The module's sources, the one list every build compiles (native, win32,
# release, against the simulator's SDK): every .cpp of src/module, src/deck,
# src/pilot, src/editor and src/exports. The process entry,
# src/host/module_entry.cpp, is added by each build itself.
file(GLOB PALVANE_MODULE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/module/*.cpp
  ${CMAKE_SOURCE_DIR}/src/deck/*.cpp
  ${CMAKE_SOURCE_DIR}/src/pilot/*.cpp
  ${CMAKE_SOURCE_DIR}/src/editor/*.cpp
  ${CMAKE_SOURCE_DIR}/src/exports/*.cpp)
