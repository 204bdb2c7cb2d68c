# Helpers that give every folder the same shape: one static library of its sources,
# one GoogleTest program of its *_test.cpp files, and one fuzz smoke per *_fuzz.cpp.

# taxdesk_folder(name LIBS dep...): library `name` from the folder's *.cpp files
# (excluding *_test.cpp, *_fuzz.cpp and *_main.cpp), test program `name_test` from its
# *_test.cpp files, and a fuzz smoke test for each *_fuzz.cpp.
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
    add_test(NAME ${name}_test COMMAND ${name}_test)
    set_tests_properties(${name}_test PROPERTIES ENVIRONMENT
      "TAXDESK_SOURCE_DIR=${CMAKE_SOURCE_DIR};TAXDESK_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endif()
  if(TAXDESK_TESTS)
    foreach(f ${fuzz_src})
      get_filename_component(fname ${f} NAME_WE)
      add_executable(${fname} ${f} ${CMAKE_SOURCE_DIR}/tests/fuzz_driver.cpp)
      target_link_libraries(${fname} PRIVATE ${name} ${F_TEST_LIBS})
      # A short smoke: replay the kept corpus, then a few thousand generated inputs.
      add_test(NAME ${fname}_smoke COMMAND ${fname} --runs=3000
               --corpus=${CMAKE_CURRENT_SOURCE_DIR}/fuzz_corpus/${fname})
    endforeach()
  endif()
endfunction()
