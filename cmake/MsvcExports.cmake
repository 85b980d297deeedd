# Win32 build: the stand-ins (orbiter.exe, Vorrel.dll) also export the names
# of the simulator's ABI that the release DLL imports, so that either DLL
# can be loaded; sim/win32build/msvc-exports.pl tells how they are found.
# Called where each stand-in is made (sim/CMakeLists.txt, sim/runner).
find_program(PALVANE_NM NAMES ${CMAKE_NM} i686-w64-mingw32-nm REQUIRED)
find_program(PALVANE_CXXFILT NAMES i686-w64-mingw32-c++filt REQUIRED)
find_program(PALVANE_UNDNAME NAMES llvm-undname-14 llvm-undname REQUIRED)
find_program(PALVANE_PERL perl REQUIRED)

# The names of a derived import list exported by a stand-in as aliases of its
# own functions, worked out from its objects just before it links.
function(palvane_msvc_exports target dll)
  set(list ${CMAKE_SOURCE_DIR}/src/release/imports/${dll}.def)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}-msvc.def)
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${PALVANE_PERL} ${CMAKE_SOURCE_DIR}/sim/win32build/msvc-exports.pl
      --nm ${PALVANE_NM} --cxxfilt ${PALVANE_CXXFILT} --undname ${PALVANE_UNDNAME}
      --list ${list} --out ${def} $<TARGET_OBJECTS:${target}>
    COMMAND_EXPAND_LISTS
    VERBATIM)
  target_link_options(${target} PRIVATE ${def})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${list} ${CMAKE_SOURCE_DIR}/sim/win32build/msvc-exports.pl)
endfunction()

