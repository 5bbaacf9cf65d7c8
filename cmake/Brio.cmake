# Shared build rules: warnings, sanitizers and the helpers every folder uses.

# Linking the many test programs with the toolchain's default linker takes much of a build;
# lld (Debian's "lld") links the same programs several times faster. A toolchain without it
# links with its default linker.
set(BRIO_LINKER lld CACHE STRING "Linker the compiler links with (-fuse-ld=NAME); empty for the default")
if(BRIO_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=${BRIO_LINKER} BRIO_HAVE_LINKER_${BRIO_LINKER})
  if(BRIO_HAVE_LINKER_${BRIO_LINKER})
    add_link_options(-fuse-ld=${BRIO_LINKER})
  else()
    message(STATUS "Linker ${BRIO_LINKER} not found: linking with the default linker")
  endif()
endif()

add_library(brio_options INTERFACE)
target_compile_options(brio_options INTERFACE -Wall -Wextra)
# Warnings in our own code fail the build (the fuzz preset, built with clang, sets it);
# headers of the system's libraries are outside it.
option(BRIO_WERROR "Treat warnings in our own code as errors" OFF)
if(BRIO_WERROR)
  target_compile_options(brio_options INTERFACE -Werror)
endif()
target_include_directories(brio_options INTERFACE ${CMAKE_SOURCE_DIR})
if(BRIO_SANITIZE)
  target_compile_options(brio_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(brio_options INTERFACE -fsanitize=address,undefined)
endif()
if(BRIO_LIBFUZZER)
  # Coverage hooks in every library, not only in the harness, so that libFuzzer sees
  # which branches of the parsers an input reached; only the harness links libFuzzer.
  target_compile_options(brio_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Clang's source coverage (the "coverage" preset, read by tools/play-coverage.sh). A
# program run without LLVM_PROFILE_FILE writes into the build's "profiles" folder, never
# into the folder it runs in (the test discovery runs in the source tree). %m keeps the
# program and each shared library it loads in files of their own, %p each process.
option(BRIO_COVERAGE "Build everything with clang's source-based coverage" OFF)
if(BRIO_COVERAGE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRIO_COVERAGE needs clang (the \"coverage\" preset sets it)")
  endif()
  set(_brio_profile -fprofile-instr-generate=${CMAKE_BINARY_DIR}/profiles/%m-%p.profraw)
  target_compile_options(brio_options INTERFACE ${_brio_profile} -fcoverage-mapping)
  target_link_options(brio_options INTERFACE ${_brio_profile})
endif()

# ThreadSanitizer (the "tsan" preset) for the test programs whose code runs threads
# of its own; they carry the label "tsan" and the target tsan_tests builds them.
option(BRIO_TSAN "Build everything with ThreadSanitizer" OFF)
set(BRIO_TSAN_TESTS brio_app_base_tests brio_display_tests platform_audio_tests brio_sound_tests game_app_tests
  game_progress_tests)
if(BRIO_TSAN)
  target_compile_options(brio_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(brio_options INTERFACE -fsanitize=thread)
endif()
add_custom_target(tsan_tests)

# Time limits are written for the normal build; the sanitizers slow a program down
# several times, so its limits grow with them.
set(BRIO_TIMEOUT_SCALE 1)
if(BRIO_SANITIZE)
  set(BRIO_TIMEOUT_SCALE 3)
endif()
if(BRIO_TSAN)
  set(BRIO_TIMEOUT_SCALE 6)
endif()

# brio_library(name SOURCES ... [LIBS ...] [PUBLIC_LIBS ...] [SHARED])
function(brio_library name)
  cmake_parse_arguments(A "SHARED" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC brio_options ${A_PUBLIC_LIBS} PRIVATE ${A_LIBS})
endfunction()

# brio_test(name SOURCES ... LIBS ... [TIMEOUT s] [TSAN_TESTS Suite.Test...]): one
# GoogleTest program, each test a CTest case. The shared test main gives every test
# program private XDG folders and the dummy SDL drivers, so no test touches the user's
# own files or needs a display. TSAN_TESTS names tests of a program too slow to run whole
# under ThreadSanitizer that still run there, each a case labelled "tsan". SLOW_TESTS names
# the program's tests that take many seconds: CTest starts them first (it orders a run by
# the COST of each test, the times of the last run once there was one), so that a first
# run does not start its longest tests last and wait for them with idle cores.
function(brio_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;TSAN_TESTS;SLOW_TESTS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE brio_options brio_test_main ${A_LIBS})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  math(EXPR A_TIMEOUT "${A_TIMEOUT} * ${BRIO_TIMEOUT_SCALE}")
  set(labels "")
  if(name IN_LIST BRIO_TSAN_TESTS)
    set(labels tsan)
    add_dependencies(tsan_tests ${name})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS "${labels}"
    DISCOVERY_TIMEOUT 60)
  if(A_SLOW_TESTS)
    # Read after the discovered tests' own file, which defines them; a name the program
    # no longer has is passed over.
    set(cost_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_cost.cmake)
    string(REPLACE ";" " " names "${A_SLOW_TESTS}")
    file(WRITE ${cost_file} "set_tests_properties(${names} PROPERTIES COST 1000)\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${cost_file})
  endif()
  if(A_TSAN_TESTS AND BRIO_TSAN AND NOT labels)
    add_dependencies(tsan_tests ${name})
    foreach(test IN LISTS A_TSAN_TESTS)
      add_test(NAME tsan.${test} COMMAND ${name} --gtest_filter=${test} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      # A whole play under ThreadSanitizer is the longest test there: started first.
      set_tests_properties(tsan.${test} PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS tsan COST 1000)
    endforeach()
  endif()
endfunction()

# brio_fuzz(name SOURCES ... LIBS ... [CORPUS dir...] [SECONDS n] [MAX_LEN bytes]): a
# target defining LLVMFuzzerTestOneInput, run as a test labelled "fuzz" for a few seconds
# over its corpus folders. MAX_LEN raises libFuzzer's input size (4096 bytes by default
# for a corpus of small files) for parsers whose faults need long inputs, such as deep
# nesting.
# With BRIO_LIBFUZZER (the clang "fuzz" preset) it is a libFuzzer program; otherwise it
# links our replay driver, which runs the corpus and random mutations of it.
function(brio_fuzz name)
  cmake_parse_arguments(A "" "SECONDS;MAX_LEN" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "brio_fuzz(${name}): unknown arguments ${A_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE brio_options ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY BRIO_FUZZ_TARGETS ${name})
  if(NOT A_SECONDS)
    set(A_SECONDS 3)
  endif()
  if(BRIO_LIBFUZZER)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # New inputs go to a folder of the build, never into the source tree.
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(MAKE_DIRECTORY ${work})
    set(max_len)
    if(A_MAX_LEN)
      set(max_len -max_len=${A_MAX_LEN})
    endif()
    add_test(NAME fuzz.${name}
      COMMAND ${name} -max_total_time=${A_SECONDS} -rss_limit_mb=2048 -timeout=10 ${max_len} ${work} ${A_CORPUS})
  else()
    target_link_libraries(${name} PRIVATE brio_fuzz_driver)
    add_test(NAME fuzz.${name} COMMAND ${name} --seconds=${A_SECONDS} ${A_CORPUS})
  endif()
  math(EXPR fuzz_timeout "120 * ${BRIO_TIMEOUT_SCALE}")
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT ${fuzz_timeout} LABELS fuzz)
endfunction()

# brio_bench(name SOURCES ... LIBS ...): a Google Benchmark program (never run by the tests).
function(brio_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE brio_options benchmark::benchmark benchmark::benchmark_main ${A_LIBS})
endfunction()
