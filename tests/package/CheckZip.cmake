# Checks that an add-on zip holds exactly the expected files, with the
# simulator's folder layout (directory entries aside).
#
#   cmake -DZIP=Palvane-1.0.zip -DEXPECTED=list-file -P CheckZip.cmake
#
# With -DCPACK=cpack -DCONFIG=CPackConfig.cmake -DOUT=folder it first makes
# the zip into OUT the way the package target does. With -DREQUIRE=file it
# reports "SKIP" when that file is absent. With -DDLL=file the zip's
# Modules/Palvane.dll must be that very file (the release DLL, checked on
# its own), so that no other DLL reaches a zip of that name.
cmake_minimum_required(VERSION 3.25)

if(DEFINED REQUIRE AND NOT EXISTS "${REQUIRE}")
  message("SKIP: ${REQUIRE} is absent; Modules/Palvane.dll comes from the release preset")
  return()
endif()

if(DEFINED CPACK)
  file(REMOVE_RECURSE ${OUT})
  execute_process(COMMAND ${CPACK} -G ZIP --config ${CONFIG} -B ${OUT}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${out}${err}")
  endif()
  file(GLOB ZIP ${OUT}/*.zip)
  list(LENGTH ZIP count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} zip files in ${OUT}: ${ZIP}")
  endif()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${ZIP}
  RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot list ${ZIP}: ${err}")
endif()
string(REPLACE "\n" ";" entries "${listing}")
list(FILTER entries EXCLUDE REGEX "(^$|/$)")
file(STRINGS ${EXPECTED} expected)

set(missing ${expected})
set(unexpected ${entries})
if(entries)
  list(REMOVE_ITEM missing ${entries})
endif()
if(expected)
  list(REMOVE_ITEM unexpected ${expected})
endif()
set(once ${entries})
list(REMOVE_DUPLICATES once)
if(NOT once STREQUAL entries)
  message(FATAL_ERROR "${ZIP} holds a file twice:\n${listing}")
endif()
if(missing OR unexpected)
  list(JOIN missing "\n    " missing)
  list(JOIN unexpected "\n    " unexpected)
  message(FATAL_ERROR "${ZIP}:\n  missing:\n    ${missing}\n  unexpected:\n    ${unexpected}")
endif()
if(DEFINED DLL)
  set(unpacked ${OUT}/unpacked)
  file(REMOVE_RECURSE ${unpacked})
  file(MAKE_DIRECTORY ${unpacked})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} Modules/Palvane.dll
    WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE rc ERROR_VARIABLE err)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DLL} ${unpacked}/Modules/Palvane.dll
    RESULT_VARIABLE same)
  if(NOT rc EQUAL 0 OR NOT same EQUAL 0)
    message(FATAL_ERROR "${ZIP}: Modules/Palvane.dll is not ${DLL} ${err}")
  endif()
endif()
list(LENGTH entries count)
message(STATUS "${ZIP}: the ${count} expected files")
