# Explaining a line: the trail of the calculation over full returns and a return with the
# itemized deductions' limitation, txutil explain, and that explaining writes nothing.
if(TAXDESK_TESTS)
  add_executable(explain_test ${CMAKE_CURRENT_LIST_DIR}/explain_test.cpp)
  target_link_libraries(explain_test PRIVATE txutil_commands calc store lio platform GTest::gtest GTest::gtest_main)
  taxdesk_gtest_cases(explain_test explain_test)
endif()
