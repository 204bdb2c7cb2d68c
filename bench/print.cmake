# print_bench: the complete return of one full return into a print file, and txutil print of
# 1,000 returns into one print file, with the time per page and the bytes written beside the
# bytes the printout needs. Run by hand in a release build: build-rel/bench/print_bench
add_executable(print_bench ${CMAKE_CURRENT_LIST_DIR}/print_bench.cpp)
target_link_libraries(print_bench PRIVATE txutil_commands print calc store lio platform benchmark::benchmark)
