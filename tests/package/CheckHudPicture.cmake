# Runs the command of docs/pilots.md that makes the HUD picture, into OUT,
# and checks that it draws what the picture is meant to show, pixel for pixel
# the picture the guide shows (the fonts are Debian's fonts-liberation).
#
#   cmake -DRUNNER=palvane-sim -DDOCS=docs -DROOT=examples -DOUT=hud.png -P CheckHudPicture.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE ${OUT})
execute_process(COMMAND ${RUNNER} run ${DOCS}/images/hud.scn --script ${DOCS}/images/hud.txt
                        --root ${ROOT} --hud 1024x768 --hud-png ${OUT} --json
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the picture's command failed (${rc}):\n${err}")
endif()
file(READ ${OUT} magic LIMIT 8 HEX)
if(NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${OUT} is not a PNG picture")
endif()

# The last HUD drawn, as the picture holds it.
string(REGEX MATCHALL "[^\n]*\"hud\":[^\n]*" huds "${out}")
list(POP_BACK huds hud)
set(problems "")
foreach(text "Hauler, Palvane status" "payload 2:   PB-B,    mass  0.50 t"
             "Payload Carina-A jettisoned" "[Ctrl+space] - open control dialog")
  string(FIND "${hud}" "\"text\":\"${text}\"" at)
  if(at EQUAL -1)
    string(APPEND problems "\n  the HUD does not show \"${text}\"")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "docs/images/hud.scn:${problems}\nlast HUD: ${hud}")
endif()
file(SHA256 ${OUT} made)
file(SHA256 ${DOCS}/images/hud.png shown)
if(NOT made STREQUAL shown)
  message(FATAL_ERROR "${OUT} is not the picture docs/images/hud.png: make it with the command of "
                      "docs/pilots.md and look at it before it goes into the guide")
endif()
message(STATUS "the HUD picture's scene is drawn")
