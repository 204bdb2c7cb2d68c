# Helpers that give every folder the same shape: one static library of its sources,
# one GoogleTest program of its *_test.cpp files, and one fuzz smoke per *_fuzz.cpp.

include(GoogleTest)

# Listing the cases of a test program under the sanitizers takes a moment on a loaded machine.
set(TAXDESK_DISCOVERY_TIMEOUT 120)

# taxdesk_gtest_cases(target prefix [ENV var=value...] [PROPERTIES name value...]): every case
# of the GoogleTest program `target` becomes its own ctest test, named prefix.Suite.Case with
# GoogleTest's own names (what --gtest_filter takes), so that `ctest -j` runs the cases of one
# long program side by side. Each case runs in its own process (--gtest_filter), so death
# tests and tests that fork behave as in the whole program. The cases are listed by running
# the program after it is linked.
#
# A file that ctest reads after the list of cases sets what gtest_discover_tests cannot: the
# environment (it splits a property value at its semicolons), and a cost for the cases of
# the fault-injection and crash suites (a suite name holding Crash, Fault or Kill), which
# run for minutes under the sanitizers, so that a fresh build directory, where ctest has no
# times of its own yet, starts them first.
function(taxdesk_gtest_cases target prefix)
  cmake_parse_arguments(G "" "" "ENV;PROPERTIES" ${ARGN})
  gtest_discover_tests(${target}
    TEST_PREFIX "${prefix}."
    TEST_LIST ${target}_cases
    DISCOVERY_TIMEOUT ${TAXDESK_DISCOVERY_TIMEOUT}
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    PROPERTIES ${G_PROPERTIES})
  set(props_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  set(text "if(${target}_cases)\n")
  if(G_ENV)
    string(APPEND text
      "  set_tests_properties(\${${target}_cases} PROPERTIES ENVIRONMENT [==[${G_ENV}]==])\n")
  endif()
  string(APPEND text
    "  foreach(case IN LISTS ${target}_cases)\n"
    "    if(case MATCHES [==[^[^.]+\\.[^.]*(Crash|Fault|Kill)[^.]*\\.]==])\n"
    "      set_tests_properties(\"\${case}\" PROPERTIES COST 150)\n"
    "    endif()\n"
    "  endforeach()\n"
    "endif()\n")
  file(WRITE "${props_file}" "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props_file}")
endfunction()

# taxdesk_folder(name LIBS dep...): library `name` from the folder's *.cpp files
# (excluding *_test.cpp, *_fuzz.cpp and *_main.cpp), test program `name_test` from its
# *_test.cpp files with each case registered on its own (name_test.Suite.Case), and a fuzz
# smoke test for each *_fuzz.cpp.
function(taxdesk_folder name)
  cmake_parse_arguments(F "" "" "LIBS;TEST_LIBS;EXTRA_SOURCES" ${ARGN})
  file(GLOB all_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(lib_src "")
  set(test_src "")
  set(fuzz_src "")
  foreach(f ${all_src})
    if(f MATCHES "_test\\.cpp$")
      list(APPEND test_src ${f})
    elseif(f MATCHES "_fuzz\\.cpp$")
      list(APPEND fuzz_src ${f})
    elseif(f MATCHES "_main\\.cpp$")
    else()
      list(APPEND lib_src ${f})
    endif()
  endforeach()
  if(NOT lib_src AND NOT F_EXTRA_SOURCES)
    # A folder whose code has not landed yet: an empty library keeps the graph whole.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${F_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${lib_src} ${F_EXTRA_SOURCES})
  target_link_libraries(${name} PUBLIC ${F_LIBS})
  if(TAXDESK_TESTS AND test_src)
    add_executable(${name}_test ${test_src})
    target_link_libraries(${name}_test PRIVATE ${name} ${F_TEST_LIBS} GTest::gtest GTest::gtest_main)
    taxdesk_gtest_cases(${name}_test ${name}_test
      ENV "TAXDESK_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "TAXDESK_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endif()
  if(TAXDESK_TESTS)
    foreach(f ${fuzz_src})
      get_filename_component(fname ${f} NAME_WE)
      add_executable(${fname} ${f} ${CMAKE_SOURCE_DIR}/tests/fuzz_driver.cpp)
      target_link_libraries(${fname} PRIVATE ${name} ${F_TEST_LIBS})
      # A short smoke: replay the kept corpus, then a few thousand generated inputs.
      add_test(NAME ${fname}_smoke COMMAND ${fname} --runs=3000
               --corpus=${CMAKE_CURRENT_SOURCE_DIR}/fuzz_corpus/${fname})
      # One process each, some of them long: started ahead of the short cases when ctest has
      # no times of its own yet (a fresh build directory).
      set_tests_properties(${fname}_smoke PROPERTIES COST 100)
    endforeach()
  endif()
endfunction()
