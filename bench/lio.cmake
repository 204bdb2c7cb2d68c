# The indexed-file benchmark against SQLite with the same durability; run by hand:
#   build/bench/lio_bench   (prints the Google Benchmark lines, then a table of ratios)
if(SQLite3_FOUND)
  add_executable(lio_bench ${CMAKE_CURRENT_LIST_DIR}/lio_bench.cpp)
  target_link_libraries(lio_bench PRIVATE lio platform benchmark::benchmark SQLite::SQLite3)
endif()
