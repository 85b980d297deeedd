# palvane_scenario_cases(PREFIX prefix RUNNER runner [LAUNCHER command...]
#                        [TESTS variable])
# A test PREFIX.NAME for every tests/scenarios/NAME.expected: run.cmake runs
# RUNNER (behind LAUNCHER, e.g. Wine's) on the case in a work folder of the
# calling folder's build tree and compares the transcript. The native build
# and the Windows builds run the same cases against the same transcripts.
# TESTS names a variable that gets the tests' names.
set(PALVANE_SCENARIO_CASES ${CMAKE_CURRENT_LIST_DIR})
function(palvane_scenario_cases)
  cmake_parse_arguments(PARSE_ARGV 0 S "" "PREFIX;RUNNER;TESTS" "LAUNCHER")
  set(tests "")
  file(GLOB cases CONFIGURE_DEPENDS ${PALVANE_SCENARIO_CASES}/*.expected)
  foreach(case ${cases})
    get_filename_component(name ${case} NAME_WE)
    add_test(NAME ${S_PREFIX}.${name}
      COMMAND ${CMAKE_COMMAND} "-DLAUNCHER=${S_LAUNCHER}" -DRUNNER=${S_RUNNER}
        -DCASE_DIR=${PALVANE_SCENARIO_CASES} -DCASE=${name}
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/scenarios/${name}
        -DEXAMPLES=${CMAKE_SOURCE_DIR}/examples
        -P ${PALVANE_SCENARIO_CASES}/run.cmake)
    list(APPEND tests ${S_PREFIX}.${name})
  endforeach()
  if(S_TESTS)
    set(${S_TESTS} ${tests} PARENT_SCOPE)
  endif()
endfunction()
