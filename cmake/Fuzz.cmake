# libFuzzer targets (tests/fuzz), preset fuzz: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer (cmake/Sanitizers.cmake) and the fuzzer's
# coverage on every object, so that the host, the payload library and the
# module guide the fuzzer as much as the target does (not the C++ and JSON
# libraries' templates: fuzz-coverage-ignorelist.txt). Each target's test
# fuzzes for PALVANE_FUZZ_SECONDS. Without PALVANE_FUZZ the targets are
# built with a replay driver and their tests run the seed inputs and the
# regression cases in every build.
option(PALVANE_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)
set(PALVANE_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target's test fuzzes, in seconds")

if(PALVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PALVANE_FUZZ needs clang (libFuzzer): use the preset fuzz")
  endif()
  if(NOT PALVANE_SANITIZE)
    message(FATAL_ERROR "PALVANE_FUZZ needs PALVANE_SANITIZE: use the preset fuzz")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link
    -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/fuzz-coverage-ignorelist.txt)
  # Linked by hand rather than with -fsanitize=fuzzer, whose link line puts
  # libstdc++ before the shared sanitizer runtime, which must come first.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.fuzzer-x86_64.a
    OUTPUT_VARIABLE PALVANE_LIBFUZZER OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${PALVANE_LIBFUZZER}" OR NOT EXISTS "${PALVANE_LIBFUZZER}")
    message(FATAL_ERROR "libFuzzer not found: install libclang-rt-14-dev (scripts/install-deps.sh)")
  endif()
endif()

# The same fuzz targets with clang's source coverage besides
# (PALVANE_FUZZ_LINES, a build folder of its own): scripts/fuzz-coverage.sh
# replays the corpora it grew through them for the lines no input reaches.
option(PALVANE_FUZZ_LINES "Fuzz targets with source coverage as well (llvm-cov)" OFF)
if(PALVANE_FUZZ AND PALVANE_FUZZ_LINES)
  add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
  add_link_options(-fprofile-instr-generate)
endif()
