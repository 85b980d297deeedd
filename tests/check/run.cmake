# One case of palvane-sim check: copies root/ into a folder of its own,
# writes the case's scenario there as case.scn (unless it has none), runs
# the check and compares standard output and standard error exactly (the
# folder written as @WORK@) and the exit code.
#   RUNNER palvane-sim; ROOT the fixture folder; WORK a folder of its own;
#   CASE a file of set() commands: SCENARIO (optional), ARGS, EXIT, OUTPUT, STDERR
cmake_minimum_required(VERSION 3.25)
include(${CASE})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${ROOT}/ DESTINATION ${WORK})
if(DEFINED SCENARIO)
  file(WRITE ${WORK}/case.scn "${SCENARIO}")
endif()
execute_process(COMMAND ${RUNNER} check ${ARGS}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 60)
foreach(var out err)
  string(REPLACE "\r" "" ${var} "${${var}}")
  string(REPLACE "${WORK}" "@WORK@" ${var} "${${var}}")
endforeach()
set(problems "")
if(NOT status STREQUAL "${EXIT}")
  string(APPEND problems "\nexit code ${status}, expected ${EXIT}")
endif()
if(NOT out STREQUAL "${OUTPUT}")
  string(APPEND problems "\nstdout:\n${out}expected:\n${OUTPUT}")
endif()
if(NOT err STREQUAL "${STDERR}")
  string(APPEND problems "\nstderr:\n${err}expected:\n${STDERR}")
endif()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
