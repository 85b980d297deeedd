# Runs one scenario test and compares its transcript.
#   RUNNER    palvane-sim (LAUNCHER, a list, runs it, e.g. "wine")
#   CASE_DIR  tests/scenarios; CASE the test's name; WORK_DIR a folder of its own
#   EXAMPLES  the examples folder: the default --root of every case
# In NAME.args, @CASE_DIR@ stands for CASE_DIR (a case's own --root).
#   UPDATE    set to write NAME.expected from the run instead of comparing
# The transcript is the runner's standard output, then each line it wrote to
# standard error as "stderr: LINE", then "status N". The run happens in
# WORK_DIR with the scenario and script copied there, so that every path in it
# is short and the same on every machine.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(base ${CASE_DIR}/${CASE})
set(scenario ${base}.scn)
set(script ${base}.txt)
if(EXISTS ${base}.ref)
  file(STRINGS ${base}.ref ref)
  list(GET ref 0 scenario)
  list(GET ref 1 script)
  get_filename_component(scenario ${CASE_DIR}/${scenario} ABSOLUTE)
  get_filename_component(script ${CASE_DIR}/${script} ABSOLUTE)
endif()
foreach(input ${scenario} ${script})
  if(NOT EXISTS ${input})
    message(FATAL_ERROR "${CASE}: no ${input}")
  endif()
endforeach()
get_filename_component(scenario_name ${scenario} NAME)
get_filename_component(script_name ${script} NAME)
file(COPY ${scenario} ${script} DESTINATION ${WORK_DIR})

set(args)
if(EXISTS ${base}.args)
  file(READ ${base}.args text)
  # A case's own simulator folder lives beside it.
  string(REPLACE "@CASE_DIR@" "${CASE_DIR}" text "${text}")
  separate_arguments(args UNIX_COMMAND "${text}")
endif()
if(NOT "--root" IN_LIST args)
  list(APPEND args --root ${EXAMPLES})
endif()

execute_process(
  COMMAND ${LAUNCHER} ${RUNNER} run ${scenario_name} --script ${script_name} ${args}
  WORKING_DIRECTORY ${WORK_DIR}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status
  TIMEOUT 120)

set(transcript "${out}")
string(REPLACE "\r" "" transcript "${transcript}")
string(REPLACE "\r" "" err "${err}")
# Folders that differ between machines and builds.
get_filename_component(bin ${RUNNER} DIRECTORY)
foreach(pair "${WORK_DIR}/;" "${EXAMPLES};<examples>" "${CASE_DIR};<cases>" "${bin};<bin>")
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(REPLACE "${from}" "${to}" transcript "${transcript}")
  string(REPLACE "${from}" "${to}" err "${err}")
endforeach()
if(NOT err STREQUAL "")
  string(REGEX REPLACE "\n$" "" err "${err}")
  string(REPLACE "\n" "\nstderr: " err "${err}")
  string(APPEND transcript "stderr: ${err}\n")
endif()
string(APPEND transcript "status ${status}\n")
# Files the run wrote: a saved scenario in full, a picture by name only.
file(GLOB written RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
list(SORT written)
foreach(f ${written})
  if(f STREQUAL scenario_name OR f STREQUAL script_name)
    continue()
  endif()
  if(f MATCHES "\\.png$")
    string(APPEND transcript "--- file ${f}\n")
  else()
    file(READ ${WORK_DIR}/${f} content)
    string(REPLACE "\r" "" content "${content}")
    string(APPEND transcript "--- file ${f}\n${content}")
  endif()
endforeach()
file(WRITE ${WORK_DIR}/../${CASE}.transcript "${transcript}")

if(UPDATE)
  file(WRITE ${base}.expected "${transcript}")
  return()
endif()
if(NOT EXISTS ${base}.expected)
  message(FATAL_ERROR "${CASE}: no ${CASE}.expected; the run gave\n${transcript}")
endif()
file(READ ${base}.expected expected)
if(NOT transcript STREQUAL expected)
  execute_process(COMMAND diff -u ${base}.expected ${WORK_DIR}/../${CASE}.transcript
    OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "${CASE}: the transcript differs from ${CASE}.expected\n${diff}")
endif()
