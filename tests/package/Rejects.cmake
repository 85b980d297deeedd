# The checks themselves must catch faults: feed each a package with known
# faults and require that it fails and names every one of them.
#
#   -DKIND=zip -DEXPECTED=list-file -DOUT=folder
#   -DKIND=chm -DCHMCMD=... -DENUM=... -DEXTRACT=... -DRC=... -DOUT=folder
cmake_minimum_required(VERSION 3.25)
set(here ${CMAKE_CURRENT_LIST_DIR})
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

if(KIND STREQUAL "zip")
  # One expected file left out, the stand-in payload library slipped in.
  file(STRINGS ${EXPECTED} expected)
  list(POP_FRONT expected left_out)
  set(tree ${OUT}/tree)
  foreach(name IN LISTS expected ITEMS Vorrel.dll)
    file(WRITE ${tree}/${name} "")
  endforeach()
  file(GLOB top RELATIVE ${tree} ${tree}/*)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/faulty.zip --format=zip ${top}
    WORKING_DIRECTORY ${tree} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot make the faulty zip")
  endif()
  set(check -DZIP=${OUT}/faulty.zip -DEXPECTED=${EXPECTED} -P ${here}/CheckZip.cmake)
  set(faults "${left_out}" "Vorrel.dll")
elseif(KIND STREQUAL "chm")
  file(COPY ${here}/fixtures/incomplete/ DESTINATION ${OUT}/src)
  execute_process(COMMAND ${CHMCMD} --verbosity 0 Palvane.hhp
    WORKING_DIRECTORY ${OUT}/src RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT EXISTS ${OUT}/src/Palvane.chm)
    message(FATAL_ERROR "chmcmd made no help file from the fixture (${rc})")
  endif()
  set(check -DCHM=${OUT}/src/Palvane.chm -DENUM=${ENUM} -DEXTRACT=${EXTRACT} -DRC=${RC}
            -DOUT=${OUT}/extracted -P ${here}/CheckChm.cmake)
  set(faults "/Palvane_se.htm is missing" "points at Palvane_se.htm" "/Palvane.htm is missing"
             "does not show \"Jettison all\"" "does not show \"[Ctrl+space] - open control dialog\"")
else()
  message(FATAL_ERROR "KIND must be zip or chm")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} ${check} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the ${KIND} check passed a faulty package:\n${out}${err}")
endif()
foreach(fault IN LISTS faults)
  string(FIND "${out}${err}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the ${KIND} check did not report: ${fault}\n${out}${err}")
  endif()
endforeach()
message(STATUS "the ${KIND} check reported all faults")
