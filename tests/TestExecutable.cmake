# palvane_test_executable(NAME SOURCES files... [LIBRARIES libs...]
#                         [FIXTURE_ROOT dir] [DEFINITIONS defs...] [OWN_MAIN])
# A test executable of the native build with what every test shares: the
# stand-ins linked (palvane_host, Vorrel: sim/reset.h resets both), the
# headers of sim/, tests/support and the group's own folder, the definitions
# PALVANE_SOURCE_DIR, PALVANE_RC (the deck's dialog templates) and
# FIXTURE_ROOT (a simulator root of class files; default tests/fixtures),
# the runner's folder on its run path, and its GoogleTest cases discovered as
# ctest tests. OWN_MAIN: the executable has a main of its own and adds its
# tests itself (benchmarks, fuzz targets), so neither gtest_main nor the
# discovery.
function(palvane_test_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 T "OWN_MAIN" "FIXTURE_ROOT" "SOURCES;LIBRARIES;DEFINITIONS")
  if(NOT T_FIXTURE_ROOT)
    set(T_FIXTURE_ROOT ${CMAKE_SOURCE_DIR}/tests/fixtures)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBRARIES} palvane_host Vorrel)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/sim
    ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS}
    PALVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PALVANE_RC="${CMAKE_SOURCE_DIR}/resources/Palvane.rc"
    FIXTURE_ROOT="${T_FIXTURE_ROOT}")
  set_target_properties(${name} PROPERTIES BUILD_RPATH "${PALVANE_BIN_DIR}")
  if(NOT T_OWN_MAIN)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
  endif()
endfunction()
