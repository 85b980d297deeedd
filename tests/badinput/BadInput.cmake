# badinput(NAME ARGS runner arguments... [EXIT code] [STDERR message]
#          [SCENARIO text] [SCRIPT text] [CLASS text] [OUTPUT regex]
#          [SAVED file regex] [WRITES files...] [LINKS name=target...]
#          [READONLY files...] [STDIN command...])
# runs in a copy of files/ with SCENARIO as case.scn, SCRIPT as case.txt and
# CLASS as Config/Vessels/Case.cfg (the class Case),
# as test BADINPUT_PREFIX.NAME (default badinput), the runner started by
# BADINPUT_LAUNCHER (a list; default none: the win32 build sets Wine's).
# Every test made is listed in the global property BADINPUT_TESTS.
set(BADINPUT_DIR ${CMAKE_CURRENT_LIST_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../CaseFile.cmake)
function(badinput name)
  cmake_parse_arguments(PARSE_ARGV 1 C "" "EXIT;STDERR;SCENARIO;SCRIPT;CLASS;OUTPUT"
    "ARGS;SAVED;WRITES;LINKS;READONLY;STDIN")
  set(prefix badinput)
  if(DEFINED BADINPUT_PREFIX)
    set(prefix ${BADINPUT_PREFIX})
  endif()
  set(case ${CMAKE_CURRENT_BINARY_DIR}/cases/${name}.cmake)
  palvane_write_case(${case} "set(EXIT 0)\nset(STDERR \"\")\n"
    ARGS EXIT STDERR SCENARIO SCRIPT CLASS OUTPUT SAVED WRITES LINKS READONLY STDIN)
  add_test(NAME ${prefix}.${name}
    COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:palvane-sim> "-DLAUNCHER=${BADINPUT_LAUNCHER}"
      -DFILES=${BADINPUT_DIR}/files -DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/${name}
      -DCASE=${case} -P ${BADINPUT_DIR}/check.cmake)
  set_property(GLOBAL APPEND PROPERTY BADINPUT_TESTS ${prefix}.${name})
endfunction()

# badinput_save_onto(LABEL|FILE...): for each file of the runner's folder, a
# case that saves onto a link to it and is refused before anything runs.
function(badinput_save_onto)
  foreach(kind ${ARGN})
    string(REPLACE "|" ";" kind "${kind}")
    list(GET kind 0 label)
    list(GET kind 1 file)
    badinput(arguments.save_onto_the_${label} ARGS run deck.scn --save bin/${file} EXIT 2
      LINKS bin/${file}=${PALVANE_BIN_DIR}/${file}
      STDERR "command line:1: will not write over the input file bin/${file}")
  endforeach()
endfunction()
