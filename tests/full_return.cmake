# One complete return (tests/fixtures/full_return.json) imported, calculated and printed by
# txutil, its lines checked against a computation done by hand.
if(TAXDESK_TESTS)
  find_package(nlohmann_json 3.11 REQUIRED)
  add_executable(full_return_test ${CMAKE_CURRENT_LIST_DIR}/full_return_test.cpp)
  target_link_libraries(full_return_test PRIVATE txutil_commands nlohmann_json::nlohmann_json GTest::gtest
                        GTest::gtest_main)
  target_compile_definitions(full_return_test PRIVATE
                             FULL_RETURN_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/fixtures/full_return.json")
  taxdesk_gtest_cases(full_return_test full_return_test)
endif()
