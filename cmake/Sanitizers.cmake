# AddressSanitizer and UndefinedBehaviorSanitizer over the whole build
# (PALVANE_SANITIZE, preset asan): the host, the Win32 subset, the payload
# library, the deck module, the runner and every test take the same flags,
# so that the module the runner loads with dlopen is instrumented as the host
# that calls it. Nothing recovers: a report ends the process and fails its
# test.
option(PALVANE_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(PALVANE_SANITIZE)
  if(WIN32)
    message(FATAL_ERROR "PALVANE_SANITIZE is for the native build")
  endif()
  # g++ leaves float-cast-overflow out of "undefined"; a double beyond the
  # int range cast to int is exactly what a bad number field could cause.
  set(PALVANE_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${PALVANE_SANITIZER_FLAGS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12's flow analysis through the sanitizers' checks reports unset
    # members inside libstdc++ (std::regex's std::function) that are set.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  # Through the linker flags rather than link options, which a target may
  # set for itself (the module sets --no-undefined).
  set(_link "-fsanitize=address,undefined,float-cast-overflow")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The module links with --no-undefined: every object takes the runtime as
    # a shared library, found beside the compiler's own.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
      OUTPUT_VARIABLE _asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(_asan_dir "${_asan_runtime}" DIRECTORY)
    string(APPEND _link " -shared-libasan -Wl,-rpath,${_asan_dir}")
  endif()
  foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${_link}")
  endforeach()
endif()
