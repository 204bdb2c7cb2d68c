# graform_bench: both pages of the built-in page stream with a full values page each, into a
# print file, and the same pages drawn without printer output (the --png path's bitmap); time
# per page, and the printer bytes against the minimum for the same dots, also for a joint return.
# Run by hand in a release build: TAXDESK_SOURCE_DIR=<source> build-rel/bench/graform_bench
add_executable(graform_bench ${CMAKE_CURRENT_LIST_DIR}/graform_bench.cpp)
target_link_libraries(graform_bench PRIVATE graform_core graform_data platform benchmark::benchmark)
