# calc_bench: the complete calculation of one full return (bench/full_return.h) and txutil calc
# over 10,000 returns (of one W-2 each, and of the full return),
# on disk and in memory, with data syncs per changed instance. Run by hand:
#   build-rel/bench/calc_bench   (a release build; the 10,000-return runs take a while on disk)
add_executable(calc_bench ${CMAKE_CURRENT_LIST_DIR}/calc_bench.cpp)
target_link_libraries(calc_bench PRIVATE txutil_commands calc store lio platform benchmark::benchmark)
