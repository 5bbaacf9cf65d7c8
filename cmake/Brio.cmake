# Shared build rules: warnings, sanitizers and the helpers every folder uses.

add_library(brio_options INTERFACE)
target_compile_options(brio_options INTERFACE -Wall -Wextra)
target_include_directories(brio_options INTERFACE ${CMAKE_SOURCE_DIR})
if(BRIO_SANITIZE)
  target_compile_options(brio_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(brio_options INTERFACE -fsanitize=address,undefined)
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

# brio_test(name SOURCES ... LIBS ...): one GoogleTest program, each test a CTest case.
# The shared test main gives every test program private XDG folders and the dummy
# SDL drivers, so no test touches the user's own files or needs a display.
function(brio_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE brio_options brio_test_main ${A_LIBS})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES TIMEOUT ${A_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()

# brio_fuzz(name SOURCES ... LIBS ... [CORPUS dir]): a target defining LLVMFuzzerTestOneInput.
# With BRIO_LIBFUZZER (clang) it is a libFuzzer program for long runs by hand; otherwise it
# links our replay driver, which runs the corpus and a few seconds of random mutations as a test.
function(brio_fuzz name)
  cmake_parse_arguments(A "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE brio_options ${A_LIBS})
  if(NOT A_SECONDS)
    set(A_SECONDS 3)
  endif()
  if(BRIO_LIBFUZZER)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE brio_fuzz_driver)
    set(corpus "")
    if(A_CORPUS)
      set(corpus ${A_CORPUS})
    endif()
    add_test(NAME fuzz.${name} COMMAND ${name} --seconds=${A_SECONDS} ${corpus})
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# brio_bench(name SOURCES ... LIBS ...): a Google Benchmark program (never run by the tests).
function(brio_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE brio_options benchmark::benchmark benchmark::benchmark_main ${A_LIBS})
endfunction()
