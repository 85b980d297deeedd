# The case file of one runner test in a table of cases: `defaults`, then a
# set() for each of the variables named after it that the calling function's
# cmake_parse_arguments (prefix C_) was given. The case's script include()s it.
macro(palvane_write_case file defaults)
  set(_palvane_case "${defaults}")
  foreach(_palvane_var ${ARGN})
    if(DEFINED C_${_palvane_var})
      string(APPEND _palvane_case "set(${_palvane_var} [==[${C_${_palvane_var}}]==])\n")
    endif()
  endforeach()
  file(WRITE ${file} "${_palvane_case}")
endmacro()
