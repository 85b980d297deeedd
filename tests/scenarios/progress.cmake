# A long run shows its progress on standard error when that is a terminal
# (script(1) gives it one), and nothing when it is a pipe. Each run is a
# million frames a simulated second, ended after a few seconds.
#   RUNNER palvane-sim; SCENARIO a scenario; WORK_DIR a folder of its own
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/off.txt "0 hud off\n")
set(run "${RUNNER} run ${SCENARIO} --script off.txt --dt 1e-6 --until 1000")
execute_process(COMMAND timeout 4 script -qec "${run}" /dev/null
  WORKING_DIRECTORY ${WORK_DIR} OUTPUT_VARIABLE terminal ERROR_VARIABLE terminal_err)
if(NOT terminal MATCHES "\rt=[0-9.]+ s of 1000.00 s, [0-9]+ frames a second, [0-9]+ s left")
  message(FATAL_ERROR "no progress on a terminal:\n${terminal}${terminal_err}")
endif()
execute_process(COMMAND timeout 4 ${RUNNER} run ${SCENARIO} --script off.txt --dt 1e-6 --until 1000
  WORKING_DIRECTORY ${WORK_DIR} OUTPUT_QUIET ERROR_VARIABLE piped)
if(NOT piped STREQUAL "")
  message(FATAL_ERROR "progress on a pipe:\n${piped}")
endif()
