# Whole-program scenarios on the headless terminal (tests/*_scenario_test.cpp).
if(TAXDESK_TESTS)
  file(GLOB scenario_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_scenario_test.cpp)
  add_library(scenario STATIC ${CMAKE_CURRENT_LIST_DIR}/scenario.cpp)
  target_link_libraries(scenario PUBLIC shell store console platform)
  if(scenario_tests)
    add_executable(scenario_test ${scenario_tests})
    target_link_libraries(scenario_test PRIVATE scenario txutil_commands GTest::gtest GTest::gtest_main)
    # Each scenario forks the program; its cases run as tests of their own.
    taxdesk_gtest_cases(scenario_test scenario_test)
  endif()
endif()

# Key streams through the whole program: a short smoke of generated inputs.
if(TAXDESK_TESTS)
  add_executable(screen_loop_fuzz ${CMAKE_CURRENT_LIST_DIR}/screen_loop_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/fuzz_driver.cpp)
  target_link_libraries(screen_loop_fuzz PRIVATE scenario)
  add_test(NAME screen_loop_fuzz_smoke COMMAND screen_loop_fuzz --runs=60
           --corpus=${CMAKE_CURRENT_LIST_DIR}/fuzz_corpus/screen_loop_fuzz)
  set_tests_properties(screen_loop_fuzz_smoke PROPERTIES COST 100)
endif()
