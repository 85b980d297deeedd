# The HUD picture of a Windows run is its last draw alone, drawn only when
# the picture is written: a run whose HUD showed a jettison notice and a
# longer payload list before its end gives the picture of a run that starts
# from its save and draws once, and that picture is not the empty one of a
# focus vessel without a read-out.
#   RUNNER  the Windows runner;  WINE_RUN  scripts/wine-run.sh
#   EXAMPLES  the examples folder;  WORK  a scratch folder
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/jettison.txt "0.5 key Ctrl+1\n1 focus Deck1\n")
file(WRITE ${WORK}/carina.txt "0 focus Carina1\n")

function(run name)
  execute_process(COMMAND ${WINE_RUN} --timeout 100 ${RUNNER} run ${ARGN}
      --root ${EXAMPLES} --hud-png ${WORK}/${name}.png
    WORKING_DIRECTORY ${WORK} OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: exit ${status}\n${err}")
  endif()
endfunction()

run(history ${EXAMPLES}/Scenarios/Palvane/Demo.scn --script ${WORK}/jettison.txt --until 10
  --save ${WORK}/saved.scn)
run(fresh ${WORK}/saved.scn --until 0.02)
run(empty ${WORK}/saved.scn --script ${WORK}/carina.txt --until 0.02)

file(SHA256 ${WORK}/history.png history)
file(SHA256 ${WORK}/fresh.png fresh)
file(SHA256 ${WORK}/empty.png empty)
if(NOT history STREQUAL fresh)
  message(FATAL_ERROR "the picture after a history differs from the picture of one draw "
    "(${WORK}/history.png, ${WORK}/fresh.png)")
endif()
if(fresh STREQUAL empty)
  message(FATAL_ERROR "the picture of the deck's read-out is empty (${WORK}/fresh.png)")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "the HUD picture is the last draw alone")
