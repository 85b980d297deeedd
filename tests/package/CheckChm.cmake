# Checks a compiled help file: it holds the table of contents and the topics
# the module opens, the table of contents points only at pages it holds, and
# each topic quotes what the pilot or author sees on screen: every text of
# its dialog template and the module's own texts below.
#
#   cmake -DCHM=Palvane.chm -DENUM=enum_chmLib -DEXTRACT=extract_chmLib
#         -DRC=resources/Palvane.rc -DOUT=scratch-folder -P CheckChm.cmake
#
# Reads the file's directory with libchm's tools (Debian package libchm-bin).
cmake_minimum_required(VERSION 3.25)

# Texts the module draws or writes itself, by topic.
set(module_texts_Palvane_cd.htm
  "(Palvane controls)" "... empty slot ..." ", Palvane status" "Jettison parameters"
  "no payloads" "speed:" "interval:" " jettisoned" "[Ctrl+space] - open control dialog")
set(module_texts_Palvane_se.htm
  "none (select this item to detach Palvane)" " settings"
  "CORE_NAME" "JETTISONSPEED" "JETTISONINT" "ALLOW_SEND_FOCUS" "DEF_ATT_PARAMS")
# The dialog template each topic explains.
set(template_Palvane_cd.htm IDD_CTRL)
set(template_Palvane_se.htm IDD_EDITOR_PAGE)
set(required /Palvane.hhc /Palvane.htm /Palvane_cd.htm /Palvane_se.htm)

set(problems "")
macro(problem text)
  string(APPEND problems "\n  ${text}")
endmacro()

foreach(tool ENUM EXTRACT)
  if(NOT ${tool} OR NOT EXISTS "${${tool}}")
    message(FATAL_ERROR "libchm's tools are missing: apt-get install libchm-bin")
  endif()
endforeach()
if(NOT EXISTS "${CHM}")
  message(FATAL_ERROR "${CHM} does not exist")
endif()

execute_process(COMMAND ${ENUM} ${CHM}
                RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${ENUM} ${CHM} failed: ${err}")
endif()
set(files "")
string(REGEX MATCHALL "normal file[ \t]+[^\n]+" rows "${listing}")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "normal file[ \t]+" "" name "${row}")
  string(STRIP "${name}" name)
  list(APPEND files "${name}")
endforeach()
foreach(name IN LISTS required)
  if(NOT name IN_LIST files)
    problem("${name} is missing from the file")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${EXTRACT} ${CHM} ${OUT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXTRACT} ${CHM} failed: ${err}")
endif()

# The table of contents: topics the module names, and nothing that is absent.
if(EXISTS ${OUT}/Palvane.hhc)
  file(READ ${OUT}/Palvane.hhc toc)
  string(REGEX MATCHALL "name=\"Local\"[ \t]+value=\"[^\"#]*" locals "${toc}")
  set(targets "")
  foreach(local IN LISTS locals)
    string(REGEX REPLACE ".*value=\"" "" target "${local}")
    list(APPEND targets ${target})
    if(NOT "/${target}" IN_LIST files)
      problem("the table of contents points at ${target}, which the file does not hold")
    endif()
  endforeach()
  foreach(topic Palvane_cd.htm Palvane_se.htm)
    if(NOT topic IN_LIST targets)
      problem("the table of contents has no entry for ${topic}")
    endif()
  endforeach()
endif()

# Texts of a dialog template in an .rc file: its caption and the first quoted
# text of each control, without the font's face.
function(template_texts rc id out)
  file(STRINGS ${rc} lines)
  set(inside OFF)
  set(texts "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^${id}[ \t]+DIALOGEX")
      set(inside ON)
    elseif(inside AND line MATCHES "^END")
      break()
    elseif(inside AND NOT line MATCHES "^[ \t]*FONT" AND line MATCHES "\"([^\"]+)\"")
      list(APPEND texts "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${texts}" PARENT_SCOPE)
endfunction()

# A page as a reader sees it: no tags, entities decoded, blanks folded.
function(page_text file out)
  file(READ ${file} html)
  string(REGEX REPLACE "<[^>]*>" "" text "${html}")
  string(REPLACE "&nbsp;" " " text "${text}")
  string(REPLACE "&hellip;" "..." text "${text}")
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(topic Palvane_cd.htm Palvane_se.htm)
  if(NOT EXISTS ${OUT}/${topic})
    continue()
  endif()
  page_text(${OUT}/${topic} text)
  template_texts(${RC} ${template_${topic}} texts)
  if(NOT texts)
    problem("no texts of ${template_${topic}} found in ${RC}")
  endif()
  foreach(quote IN LISTS texts module_texts_${topic})
    string(FIND "${text}" "${quote}" at)
    if(at EQUAL -1)
      problem("${topic} does not show \"${quote}\"")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "${CHM}:${problems}")
endif()
message(STATUS "${CHM}: table of contents and topics complete")
