# Kill test: txutil import, txutil calc and the CALC screen of taxdesk killed with SIGKILL at
# random moments while they write a data directory, then checked, with no repair, for what
# survives (tests/kill/run.sh). On unless TAXDESK_KILL_TEST is off. TAXDESK_KILL_ROUNDS in
# the environment sets the kills per command (20); a long run by hand calls run.sh itself,
# with the environment below, since ctest ends the test after 600 s.
option(TAXDESK_KILL_TEST "Register the kill test of real processes (ctest -L kill)" ON)
if(NOT TAXDESK_TESTS OR NOT TARGET taxdesk OR NOT TARGET txutil)
  return()
endif()

add_executable(kill_erase ${CMAKE_CURRENT_LIST_DIR}/kill/kill_erase.cpp)
target_link_libraries(kill_erase PRIVATE store lio platform)
add_executable(kill_on_write ${CMAKE_CURRENT_LIST_DIR}/kill/kill_on_write.cpp)

if(NOT TAXDESK_KILL_TEST)
  return()
endif()
find_program(TAXDESK_KILL_TMUX tmux)
find_program(TAXDESK_KILL_BASH bash)
if(NOT TAXDESK_KILL_TMUX OR NOT TAXDESK_KILL_BASH)
  message(STATUS "tmux or bash not found: the kill test is not built")
  return()
endif()
add_test(NAME kill_test COMMAND ${TAXDESK_KILL_BASH} ${CMAKE_CURRENT_LIST_DIR}/kill/run.sh)
# Its cost starts it ahead of the short tests in a fresh build directory, where ctest has no
# times of its own yet.
set_tests_properties(kill_test PROPERTIES
  TIMEOUT 600
  PROCESSORS 4
  COST 200
  LABELS kill
  ENVIRONMENT "KILL_TAXDESK=$<TARGET_FILE:taxdesk>;KILL_TXUTIL=$<TARGET_FILE:txutil>;KILL_ERASE=$<TARGET_FILE:kill_erase>;KILL_WATCH=$<TARGET_FILE:kill_on_write>;KILL_TMUX=${TAXDESK_KILL_TMUX}")
