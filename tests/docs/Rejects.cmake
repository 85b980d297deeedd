# The checks must catch drift: a guide with faults of each kind, against a
# small tree and the runner, has to fail and name every one of them.
#   -DRUNNER=palvane-sim -DCHECK=check-docs.pl -DFIXTURES=this folder's fixtures
cmake_minimum_required(VERSION 3.25)
set(doc ${FIXTURES}/drifted.md)
execute_process(COMMAND perl ${CHECK} verbs ${RUNNER} ${doc}
  RESULT_VARIABLE verbs_rc OUTPUT_VARIABLE verbs_out ERROR_VARIABLE verbs_out)
execute_process(COMMAND perl ${CHECK} layout ${FIXTURES}/tree ${doc}
  RESULT_VARIABLE layout_rc OUTPUT_VARIABLE layout_out ERROR_VARIABLE layout_out)
foreach(check verbs layout)
  if(${check}_rc EQUAL 0)
    message(FATAL_ERROR "the ${check} check passed a guide with faults:\n${${check}_out}")
  endif()
endforeach()
set(out "${verbs_out}${layout_out}")
foreach(fault "missing or different: | `key KEY` | press and release"
              "missing or different: | `save FILE` |"
              "not a verb the runner has: | `key KEY` | press a key |"
              "not a verb the runner has: | `fly VESSEL` |"
              "sim/extra has no entry" "sim/old is no folder"
              "sim/host names gone.h, which is not there"
              "tests/extra has no entry" "tests/old is no folder"
              "tests/host names gone.h, which is not there" "tests names no Stray.cmake"
              "cmake names no Stray.cmake" "cmake names no cross/")
  string(FIND "${out}" "${fault}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the checks did not name \"${fault}\":\n${out}")
  endif()
endforeach()
foreach(clean "`focus VESSEL`" "sim/runner has" "names host.h" "names script.cpp"
              "tests/host has" "HostFixture.h" "Shared.cmake" "Named.cmake")
  string(FIND "${out}" "${clean}" at)
  if(NOT at LESS 0)
    message(FATAL_ERROR "the checks named \"${clean}\", which is right:\n${out}")
  endif()
endforeach()
