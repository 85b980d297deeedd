# The check must catch faults: a tree with one include of each wrong kind
# has to fail and name every one of them.
#   -DFIXTURE=a tree like src
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSRC=${FIXTURE} -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults:\n${out}")
endif()
foreach(fault "module/Up.h (module) includes deck" "deck/Up.cpp (deck) includes pilot"
              "editor/Beside.cpp (editor) includes pilot" "pilot/Up.cpp (pilot) includes exports"
              "deck/Sim.cpp includes the stand-in simulator")
  string(FIND "${out}" "${fault}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the check did not name \"${fault}\":\n${out}")
  endif()
endforeach()
foreach(clean "exports/Exports.cpp" "pilot/Down.cpp")
  string(FIND "${out}" "${clean}" at)
  if(NOT at LESS 0)
    message(FATAL_ERROR "the check named \"${clean}\", whose includes point down:\n${out}")
  endif()
endforeach()
