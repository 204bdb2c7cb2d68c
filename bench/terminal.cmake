# terminal_bench: bytes the real ncurses backend writes to a pseudo-terminal for the first
# paint, paging and a one-cell change, and the time from start to the first paint.
if(TARGET taxdesk AND TARGET txutil)
  add_executable(terminal_bench ${CMAKE_CURRENT_LIST_DIR}/terminal_bench.cpp)
  target_link_libraries(terminal_bench PRIVATE shell benchmark::benchmark util)
  target_compile_definitions(terminal_bench PRIVATE
    TAXDESK_BINARY="$<TARGET_FILE:taxdesk>" TXUTIL_BINARY="$<TARGET_FILE:txutil>")
endif()
