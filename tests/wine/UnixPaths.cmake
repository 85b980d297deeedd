# The Windows runner under Wine takes the paths a Linux user types, Unix
# absolute ones, as well as Windows ones on Z: (the Unix root) and on C:, for
# the scenario, the script, --root, --save and --hud-png, and runs as the
# native runner runs with the Unix paths. The Wine runs start in a folder of
# the prefix's C: drive, where "/x" would be C:\x to Windows itself; Wine
# takes it for the Unix path.
#   NATIVE  the native runner;  WINE  the Windows runner
#   WINE_RUN  scripts/wine-run.sh;  EXAMPLES  the examples folder
#   PREFIX  the Wine prefix (WINEPREFIX)
cmake_minimum_required(VERSION 3.25)

set(drive ${PREFIX}/drive_c)
set(work ${drive}/palvane-unix-paths)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/out ${work}/cwd)
file(COPY ${EXAMPLES}/Scenarios/Palvane/Demo.scn ${EXAMPLES}/Scenarios/Palvane/demo.txt
  DESTINATION ${work}/game/Scenarios)
file(COPY ${EXAMPLES}/Config DESTINATION ${work}/game)

# One run; its output and saved files go to out/NAME.*.
function(run name)
  set(launcher)
  if(NOT name STREQUAL "native")
    set(launcher ${WINE_RUN} --timeout 100)
  endif()
  execute_process(COMMAND ${launcher} ${ARGN}
    WORKING_DIRECTORY ${work}/cwd
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: exit ${status}\n${err}")
  endif()
  file(WRITE ${work}/out/${name}.out "${out}")
endfunction()

# The same paths in each form: Unix, Z: (the Unix root) and C: (the prefix).
set(unix ${work}/game)
string(REPLACE "/" "\\" z "Z:${unix}")
set(c "C:\\palvane-unix-paths\\game")
set(found ${unix})

run(native ${NATIVE} run ${unix}/Scenarios/Demo.scn --script ${unix}/Scenarios/demo.txt
  --root ${unix} --save ${work}/out/native.scn --hud-png ${work}/out/native.png)
foreach(form unix z c)
  set(base ${${form}})
  if(form STREQUAL "unix")
    set(sep "/")
    set(out ${work}/out)
  else()
    set(sep "\\")
    set(out "${base}\\..\\out")
  endif()
  run(${form} ${WINE} run "${base}${sep}Scenarios${sep}Demo.scn"
    --script "${base}${sep}Scenarios${sep}demo.txt" --root "${base}"
    --save "${out}${sep}${form}.scn" --hud-png "${out}${sep}${form}.png")
endforeach()
# The root found from the scenario's Unix path, as natively.
run(found ${WINE} run ${unix}/Scenarios/Demo.scn --script ${unix}/Scenarios/demo.txt
  --save ${work}/out/found.scn --hud-png ${work}/out/found.png)

set(problems "")
foreach(form unix z c found)
  foreach(kind out scn)
    if(NOT EXISTS ${work}/out/${form}.${kind})
      string(APPEND problems "\n  ${form}: no ${form}.${kind}")
      continue()
    endif()
    file(READ ${work}/out/${form}.${kind} got)
    file(READ ${work}/out/native.${kind} want)
    string(REPLACE "\r" "" got "${got}")
    if(kind STREQUAL "out")
      # Notices name class files under the root as it was written: the
      # same file, spelt in the run's form.
      string(REPLACE "\\\\" "\\" got "${got}")
      string(REPLACE "${${form}}" "<root>" got "${got}")
      string(REPLACE "${unix}" "<root>" want "${want}")
      string(REPLACE "\"" "" got "${got}")
      string(REPLACE "\"" "" want "${want}")
    endif()
    if(NOT got STREQUAL want)
      string(APPEND problems "\n  ${form}: ${form}.${kind} differs from the native run")
    endif()
  endforeach()
  if(NOT EXISTS ${work}/out/${form}.png)
    string(APPEND problems "\n  ${form}: no picture")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "paths under Wine:${problems}\n(files in ${work}/out)")
endif()
file(REMOVE_RECURSE ${work})
message(STATUS "Unix, Z: and C: paths run under Wine as the native runner runs")
