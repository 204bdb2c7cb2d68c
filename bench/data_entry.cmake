# data_entry_bench: with 10,000 returns on file (made by the import), opening a return, saving
# a changed W-2 instance, and paging the taxpayer window, with data syncs per save. Run by hand:
#   build/bench/data_entry_bench
add_executable(data_entry_bench ${CMAKE_CURRENT_LIST_DIR}/data_entry_bench.cpp)
target_link_libraries(data_entry_bench PRIVATE store lio console platform benchmark::benchmark)
