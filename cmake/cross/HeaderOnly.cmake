# Makes an imported INTERFACE target for a header-only Debian package whose
# headers sit in /usr/include/SUBDIR, for the cross build. Only those headers
# are exposed, through a folder of links in the build tree, so the cross
# compiler never sees the host's C library headers.
function(palvane_header_only target)
  if(TARGET ${target})
    return()
  endif()
  set(overlay ${CMAKE_BINARY_DIR}/cross-include)
  foreach(subdir IN LISTS ARGN)
    if(NOT EXISTS /usr/include/${subdir})
      message(FATAL_ERROR "/usr/include/${subdir} is missing: run scripts/install-deps.sh")
    endif()
    file(MAKE_DIRECTORY ${overlay})
    if(NOT EXISTS ${overlay}/${subdir})
      file(CREATE_LINK /usr/include/${subdir} ${overlay}/${subdir} SYMBOLIC)
    endif()
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${overlay})
endfunction()
