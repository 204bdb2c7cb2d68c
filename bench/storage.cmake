# storage_bench: the data files against SQLite (WAL, synchronous=FULL) with the same keys, record
# bytes and work, in interleaved pairs: a save, CALC's write-back, the import of 10,000 returns
# (in-process and as whole processes), an ordered scan of about 30,000 records before and after
# txutil compact, and the open of a file with 20,000 free records (lioOpen and taxdesk's first
# paint), with syncs per operation. Run by scripts/bench_storage.sh, or by hand:
#   build-rel/bench/storage_bench [--quick] [--json=FILE] [--strace=PATH|none]
if(SQLite3_FOUND AND TARGET taxdesk AND TARGET txutil)
  add_executable(storage_bench ${CMAKE_CURRENT_LIST_DIR}/storage_bench.cpp)
  target_link_libraries(storage_bench PRIVATE txutil_commands calc store console lio platform
    benchmark::benchmark SQLite::SQLite3 util)
  target_compile_definitions(storage_bench PRIVATE
    TAXDESK_BINARY="$<TARGET_FILE:taxdesk>" TXUTIL_BINARY="$<TARGET_FILE:txutil>"
    TAXDESK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(storage_bench taxdesk txutil)
endif()
