# Checks that an add-on zip holds exactly the expected files, with the
# simulator's folder layout (directory entries aside).
#
#   cmake -DZIP=Palvane-1.0.zip -DEXPECTED=list-file -P CheckZip.cmake
#
# With -DCPACK=cpack -DCONFIG=CPackConfig.cmake -DOUT=folder it first makes
# the zip into OUT the way the package target does. With -DREQUIRE=file it
# reports "SKIP" when that file is absent. With -DDLL=file the zip's
# Modules/Palvane.dll must be that very file (the release DLL, checked on
# its own), so that no other DLL reaches a zip of that name. With
# -DCLASS_KEYS=KEY=VALUE|... the zip's Config/Vessels/Palvane.cfg must set
# each of those keys to that value (keys and values ignoring case, as the
# simulator reads them).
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
set(unpacked ${OUT}/unpacked)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
set(problems "")
if(DEFINED DLL)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} Modules/Palvane.dll
    WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE rc ERROR_VARIABLE err)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DLL} ${unpacked}/Modules/Palvane.dll
    RESULT_VARIABLE same)
  if(NOT rc EQUAL 0 OR NOT same EQUAL 0)
    list(APPEND problems "Modules/Palvane.dll is not ${DLL} ${err}")
  endif()
endif()
if(DEFINED CLASS_KEYS)
  set(class Config/Vessels/Palvane.cfg)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} ${class}
    WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE rc ERROR_VARIABLE err)
  set(text "")
  if(rc EQUAL 0)
    file(READ ${unpacked}/${class} text)
  endif()
  # "KEY = VALUE" lines, ';' starts a comment.
  string(TOLOWER "${text}" text)
  string(REGEX REPLACE ";[^\n]*" "" text "${text}")
  string(REPLACE "|" ";" keys "${CLASS_KEYS}")
  foreach(pair IN LISTS keys)
    string(TOLOWER "${pair}" lower)
    string(REPLACE "=" ";" kv "${lower}")
    list(GET kv 0 key)
    list(GET kv 1 value)
    if(NOT "\n${text}\n" MATCHES "\n[ \t]*${key}[ \t]*=[ \t]*${value}[ \t\r]*\n")
      string(REPLACE "=" " = " shown "${pair}")
      list(APPEND problems "${class} has no line \"${shown}\"")
    endif()
  endforeach()
endif()
if(problems)
  list(JOIN problems "\n  " problems)
  message(FATAL_ERROR "${ZIP}:\n  ${problems}")
endif()
list(LENGTH entries count)
message(STATUS "${ZIP}: the ${count} expected files")
