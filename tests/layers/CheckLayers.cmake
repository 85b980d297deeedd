# The module's folders include only downwards, and never the stand-in
# simulator: module < deck < pilot, editor < exports, with pilot and editor
# beside each other (neither includes the other). Names every include that
# breaks this, then fails.
#   -DSRC=the src folder
cmake_minimum_required(VERSION 3.25)
set(layer_module 0)
set(layer_deck 1)
set(layer_pilot 2)
set(layer_editor 2)
set(layer_exports 3)
set(folders module deck pilot editor exports)
# Folders of the stand-in simulator (sim/), as the tests include them.
set(stand_ins host vorrel win32 win32build runner)

set(faults "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${SRC}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">/]+)/.*" "\\1" to "${line}")
      if(to IN_LIST stand_ins)
        list(APPEND faults "${file} includes the stand-in simulator: ${line}")
      elseif(to IN_LIST folders AND NOT to STREQUAL folder
             AND NOT layer_${to} LESS layer_${folder})
        list(APPEND faults "${file} (${folder}) includes ${to}, not below it: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes that do not point down the layers:\n  ${text}")
endif()
