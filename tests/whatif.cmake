# What-if copies: the scenario of the taxpayer window's copy starts from the complete return
# of tests/fixtures/full_return.json.
if(TARGET scenario_test)
  target_compile_definitions(scenario_test PRIVATE
                             FULL_RETURN_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/fixtures/full_return.json")
endif()
