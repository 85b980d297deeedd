# The help file the module opens: Html/Vessels/Palvane.chm, compiled from the
# HTML sources in help/ with chmcmd (Debian package fp-utils). Part of `all`
# when chmcmd is found. Defines PALVANE_HELP_FILE for the package.
#
# Run as a script (cmake -DCHMCMD=... -DHHP=... -P Help.cmake) it compiles
# one project and fails on chmcmd's warnings too, so that a link to a missing
# page breaks the build instead of the help.
if(CMAKE_SCRIPT_MODE_FILE)
  get_filename_component(_dir ${HHP} DIRECTORY)
  get_filename_component(_name ${HHP} NAME)
  execute_process(COMMAND ${CHMCMD} --verbosity 0 ${_name}
    WORKING_DIRECTORY ${_dir}
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  string(REGEX MATCHALL "[^\n]*Warning:[^\n]*" _warnings "${_out}${_err}")
  if(NOT _rc EQUAL 0 OR _warnings)
    string(REPLACE ";" "\n" _warnings "${_warnings}")
    message(FATAL_ERROR "chmcmd ${HHP} failed (${_rc}):\n${_warnings}\n${_err}")
  endif()
  return()
endif()

set(PALVANE_HELP_FILE ${PALVANE_BIN_DIR}/Html/Vessels/Palvane.chm)
find_program(PALVANE_CHMCMD chmcmd DOC "CHM compiler (Debian package fp-utils)")
file(GLOB PALVANE_HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*)

if(PALVANE_CHMCMD)
  # chmcmd writes beside its working folder; compile a copy so that the
  # source folder stays clean.
  set(_palvane_help_work ${CMAKE_BINARY_DIR}/help)
  add_custom_command(OUTPUT ${PALVANE_HELP_FILE}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${_palvane_help_work}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/help ${_palvane_help_work}
    COMMAND ${CMAKE_COMMAND} -DCHMCMD=${PALVANE_CHMCMD} -DHHP=${_palvane_help_work}/Palvane.hhp
            -P ${CMAKE_CURRENT_LIST_FILE}
    COMMAND ${CMAKE_COMMAND} -E copy ${_palvane_help_work}/Palvane.chm ${PALVANE_HELP_FILE}
    DEPENDS ${PALVANE_HELP_SOURCES} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Help file Html/Vessels/Palvane.chm"
    VERBATIM)
  add_custom_target(palvane_help ALL DEPENDS ${PALVANE_HELP_FILE})
else()
  message(STATUS "chmcmd not found (Debian package fp-utils): "
                 "Html/Vessels/Palvane.chm is not built")
  add_custom_target(palvane_help
    COMMAND ${CMAKE_COMMAND} -E echo
            "The help file needs chmcmd: apt-get install fp-utils, then configure again."
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
