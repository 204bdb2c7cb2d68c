# The full return of the benchmarks (bench/full_return.h, bench/stored_forms.h) is a valid
# return: imported, completed, checked and calculated twice by txutil.
if(TAXDESK_TESTS)
  add_executable(bench_return_test ${CMAKE_CURRENT_LIST_DIR}/bench_return_test.cpp)
  target_link_libraries(bench_return_test PRIVATE txutil_commands calc store lio platform GTest::gtest
                        GTest::gtest_main)
  taxdesk_gtest_cases(bench_return_test bench_return_test)
endif()
