# A scenario saved by the stand-in loads in the stand-in again and saves
# identically: runs SCENARIO with SCRIPT and saves it as first.scn, then
# loads first.scn, saves it before any frame (--until 0) as second.scn, and
# the two must be the same, byte for byte.
# With SETTLES, the first save holds a state that loading changes by design
# (a deck whose core came back couples to it at the start), so the second
# save is loaded and saved once more, and that third save must be the same.
#   RUNNER palvane-sim (LAUNCHER runs it); SCENARIO, SCRIPT; ROOT their
#   simulator folder; WORK_DIR a folder of its own
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SCENARIO} ${SCRIPT} DESTINATION ${WORK_DIR})
get_filename_component(scn ${SCENARIO} NAME)
get_filename_component(txt ${SCRIPT} NAME)

function(run)
  execute_process(COMMAND ${LAUNCHER} ${RUNNER} run ${ARGN} --root ${ROOT}
    WORKING_DIRECTORY ${WORK_DIR}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${ARGN}: status ${status}\n${err}")
  endif()
endfunction()

run(${scn} --script ${txt} --save first.scn)
run(first.scn --until 0 --save second.scn)
set(a first.scn)
set(b second.scn)
if(SETTLES)
  run(second.scn --until 0 --save third.scn)
  set(a second.scn)
  set(b third.scn)
endif()
file(READ ${WORK_DIR}/${a} first)
file(READ ${WORK_DIR}/${b} second)
if(NOT first STREQUAL second)
  execute_process(COMMAND diff -u ${WORK_DIR}/${a} ${WORK_DIR}/${b} OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "the saved scenario does not save identically:\n${diff}")
endif()
