# The checks themselves must catch faults: feed each a package with known
# faults and require that it fails and names every one of them.
#
#   -DKIND=zip -DEXPECTED=list-file -DOUT=folder
#   -DKIND=zip-dll -DEXPECTED=list-file -DOUT=folder
#   -DKIND=chm -DCHMCMD=... -DENUM=... -DEXTRACT=... -DRC=... -DOUT=folder
cmake_minimum_required(VERSION 3.25)
set(here ${CMAKE_CURRENT_LIST_DIR})
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

if(KIND MATCHES "^zip")
  # zip: one expected file left out, the stand-in payload library slipped
  # in; zip-dll: every file there, but Modules/Palvane.dll another DLL than
  # the one the package was made from, and a class file that names no
  # editor module.
  file(STRINGS ${EXPECTED} expected)
  set(extra "")
  if(KIND STREQUAL "zip")
    list(POP_FRONT expected left_out)
    set(extra Vorrel.dll)
    set(faults "${left_out}" "Vorrel.dll")
  else()
    set(faults "Modules/Palvane.dll is not ${CMAKE_CURRENT_LIST_FILE}"
      "Config/Vessels/Palvane.cfg has no line \"EditorModule = Palvane\"")
  endif()
  set(tree ${OUT}/tree)
  foreach(name IN LISTS expected extra)
    file(WRITE ${tree}/${name} "")
  endforeach()
  file(WRITE ${tree}/Config/Vessels/Palvane.cfg
    "ClassName = Palvane\nModule = Palvane\n; EditorModule = Palvane\n")
  file(GLOB top RELATIVE ${tree} ${tree}/*)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/faulty.zip --format=zip ${top}
    WORKING_DIRECTORY ${tree} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot make the faulty zip")
  endif()
  set(check -DZIP=${OUT}/faulty.zip -DEXPECTED=${EXPECTED} -DDLL=${CMAKE_CURRENT_LIST_FILE}
            -DCLASS_KEYS=${CLASS_KEYS} -DOUT=${OUT} -P ${here}/CheckZip.cmake)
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
             "does not show \"Jettison all\""
             "does not show \"[Ctrl+space] - open control dialog\"")
else()
  message(FATAL_ERROR "KIND must be zip, zip-dll or chm")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} ${check}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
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
