# Runs the ABI probe's scenario under Wine and fails on what the probe
# reports (see AbiProbe.cpp), when its vessel was not made, or when its
# static object was not destroyed at unload. The run takes
# a copy of the scenario's folder in OUT, with relative paths only (the
# Windows runner reads "/..." as an option).
#   cmake -DLAUNCHER=wine-run.sh -DRUNNER=palvane-sim.exe -DPROBE=folder -DOUT=folder
#         -P CheckProbe.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
file(COPY ${PROBE}/ DESTINATION ${OUT})
file(WRITE ${OUT}/probe.txt "0 vessel Probe show\n")
execute_process(COMMAND ${LAUNCHER} ${RUNNER} run Probe.scn --script probe.txt
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# Its only line on standard error comes from a static destructor at unload.
set(unloaded "abi-probe: static objects destroyed at unload\n")
if(NOT rc EQUAL 0 OR NOT err STREQUAL unloaded OR NOT out MATCHES "vessel Probe class=AbiProbe")
  message(FATAL_ERROR "the ABI probe failed (exit ${rc}):\n${err}${out}")
endif()
message(STATUS "every MSVC constructor of the stand-ins returns this; static objects live "
               "from before DllMain to the unload")
