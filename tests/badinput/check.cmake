# One bad input given to the runner: copies files/ into a folder of its own,
# writes the case's scenario and script there, runs palvane-sim, and checks
# the exit code, the message on standard error (exactly), what standard
# output or a saved file must show, and that nothing was lost: every file
# that was there is unchanged and no file appeared but those the case
# names.
#   RUNNER palvane-sim (LAUNCHER, a list, runs it); FILES the folder to copy;
#   WORK a folder of its own;
#   CASE a file of set() commands: ARGS, EXIT, STDERR and optionally
#   SCENARIO, SCRIPT, CLASS (Config/Vessels/Case.cfg), OUTPUT (a regex),
#   SAVED (file;regex), WRITES (files),
#   LINKS (NAME=TARGET: a symbolic link in the case's folder to a file the
#   runner reads, so that a run that wrongly writes there replaces the link,
#   never the file), READONLY (files made there with mode 0400), STDIN (a
#   command whose output is piped into the runner)
#   In every text, @WORK@ stands for the case's folder, @SOH@ and @ESC@ for
#   the control characters 0x01 and 0x1B, @BOM@ for a UTF-8 byte-order mark,
#   @UTF16@ for a UTF-16 one (little-endian) and @CR@ for a carriage return.
cmake_minimum_required(VERSION 3.25)
include(${CASE})
string(ASCII 1 soh)
string(ASCII 27 esc)
string(ASCII 13 cr)
string(ASCII 239 187 191 bom)
string(ASCII 255 254 utf16)
foreach(var SCENARIO SCRIPT CLASS STDERR OUTPUT)
  if(DEFINED ${var})
    string(REPLACE "@WORK@" "${WORK}" ${var} "${${var}}")
    string(REPLACE "@SOH@" "${soh}" ${var} "${${var}}")
    string(REPLACE "@ESC@" "${esc}" ${var} "${${var}}")
    string(REPLACE "@CR@" "${cr}" ${var} "${${var}}")
    string(REPLACE "@BOM@" "${bom}" ${var} "${${var}}")
    string(REPLACE "@UTF16@" "${utf16}" ${var} "${${var}}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FILES}/ DESTINATION ${WORK})
foreach(link ${LINKS})
  string(REGEX REPLACE "=.*" "" name "${link}")
  string(REGEX REPLACE "^[^=]*=" "" target "${link}")
  get_filename_component(folder ${WORK}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${target} ${WORK}/${name} SYMBOLIC)
endforeach()
if(DEFINED SCENARIO)
  file(WRITE ${WORK}/case.scn "${SCENARIO}")
endif()
if(DEFINED SCRIPT)
  file(WRITE ${WORK}/case.txt "${SCRIPT}")
endif()
foreach(f ${READONLY})
  file(WRITE ${WORK}/${f} "kept\n")
  file(CHMOD ${WORK}/${f} PERMISSIONS OWNER_READ)
endforeach()
if(DEFINED CLASS)
  file(WRITE ${WORK}/Config/Vessels/Case.cfg "${CLASS}")
endif()

function(snapshot out)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${WORK} ${WORK}/*)
  set(result "")
  foreach(f ${files})
    file(SHA256 ${WORK}/${f} hash)
    list(APPEND result "${f}=${hash}")
  endforeach()
  list(SORT result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

snapshot(before)
set(pipe)
if(DEFINED STDIN)
  set(pipe COMMAND ${STDIN})
endif()
execute_process(${pipe} COMMAND ${LAUNCHER} ${RUNNER} ${ARGS}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 60)
snapshot(after)

string(REPLACE "\r" "" err "${err}")
string(REPLACE "\r" "" out "${out}")
string(STRIP "${err}" err)
if(NOT status STREQUAL "${EXIT}")
  message(SEND_ERROR "exit code ${status}, expected ${EXIT}\nstderr: ${err}")
endif()
if(NOT err STREQUAL "${STDERR}")
  message(SEND_ERROR "stderr:\n  ${err}\nexpected:\n  ${STDERR}")
endif()
if(DEFINED OUTPUT AND NOT out MATCHES "${OUTPUT}")
  message(SEND_ERROR "stdout does not match ${OUTPUT}:\n${out}")
endif()
if(DEFINED SAVED)
  list(GET SAVED 0 saved_file)
  list(GET SAVED 1 saved_regex)
  file(READ ${WORK}/${saved_file} saved)
  if(NOT saved MATCHES "${saved_regex}")
    message(SEND_ERROR "${saved_file} does not match ${saved_regex}:\n${saved}")
  endif()
endif()

# Nothing lost: the files that were there are as they were, and the only
# new or changed files are those the run was asked to write.
# An entry is a file with its hash: what is in one list only has changed.
set(changed ${before} ${after})
foreach(entry ${before})
  if(entry IN_LIST after)
    list(REMOVE_ITEM changed "${entry}")
  endif()
endforeach()
foreach(entry ${changed})
  string(REGEX REPLACE "=.*" "" f "${entry}")
  if(NOT f IN_LIST WRITES)
    message(SEND_ERROR "changed, removed or written: ${f}")
  endif()
endforeach()
foreach(f ${WRITES})
  if(NOT EXISTS ${WORK}/${f})
    message(SEND_ERROR "not written: ${f}")
  endif()
endforeach()
