# The runner's command line: every bad argument is refused with a message on
# standard error and exit code 2, before anything runs or is written.
#   RUNNER palvane-sim; SCENARIO, SCRIPT inputs; EXAMPLES their root;
#   WORK_DIR a folder of its own
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SCENARIO} ${SCRIPT} DESTINATION ${WORK_DIR})
get_filename_component(scn ${SCENARIO} NAME)
get_filename_component(txt ${SCRIPT} NAME)

# arguments after "run" | the message expected on standard error
set(cases
  "${scn} --dt 0|command line:1: --dt needs a frame length above 0"
  "${scn} --dt fast|command line:1: Could not convert: --dt = fast"
  "${scn} --until -1.5|command line:1: --until needs a time of 0 or more"
  "${scn} --hud 1024|command line:1: --hud needs a size WxH, e.g. 1024x768"
  "${scn} --hud 0x10|command line:1: --hud needs a size WxH, e.g. 1024x768"
  "${scn} --answer maybe|command line:1: --answer needs yes or no"
  "${scn} --orbiter 2010|command line:1: --orbiter needs one of 2016, 2024-classic, 2024, \
current, not 2010"
  "${scn} --root nowhere|command line:1: --root: no folder nowhere"
  "${scn} --save ${scn}|command line:1: will not write over the input file ${scn}"
  "${scn} --script ${txt} --hud-png ${txt}|\
command line:1: will not write over the input file ${txt}"
  "${scn} --save nowhere/x.scn|command line:1: no folder nowhere for nowhere/x.scn"
  "${scn} --fly|command line:1: The following argument was not expected: --fly"
  "missing.scn|missing.scn:0: cannot read the scenario"
  "${scn} --root ${EXAMPLES} --script missing.txt|missing.txt:0: cannot read the script")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 args)
  list(GET parts 1 expected)
  separate_arguments(args UNIX_COMMAND "${args}")
  execute_process(COMMAND ${LAUNCHER} ${RUNNER} run ${args}
    WORKING_DIRECTORY ${WORK_DIR}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 60)
  string(REPLACE "\r" "" err "${err}")
  string(STRIP "${err}" err)
  if(NOT status EQUAL 2 OR NOT err STREQUAL expected OR NOT out STREQUAL "")
    message(SEND_ERROR "run ${case}\n  status ${status}, stderr: ${err}\n  stdout: ${out}")
  endif()
endforeach()
file(GLOB left RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
list(SORT left)
if(NOT left STREQUAL "${scn};${txt}" AND NOT left STREQUAL "${txt};${scn}")
  message(SEND_ERROR "files written: ${left}")
endif()
