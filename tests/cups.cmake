# A real print spooler: txutil print through the default printer port ("|lp -o raw") into a
# private cupsd's raw queue, compared byte for byte with the same pages printed into a file
# (tests/cups/run.sh). Skipped (exit 77) where cupsd is missing or cannot start.
if(NOT TAXDESK_TESTS OR NOT TARGET txutil)
  return()
endif()
find_program(TAXDESK_CUPS_BASH bash)
if(NOT TAXDESK_CUPS_BASH)
  message(STATUS "bash not found: the spooler test is not built")
  return()
endif()
add_test(NAME cups_print COMMAND ${TAXDESK_CUPS_BASH} ${CMAKE_CURRENT_LIST_DIR}/cups/run.sh)
set_tests_properties(cups_print PROPERTIES
  TIMEOUT 120
  LABELS cups
  SKIP_RETURN_CODE 77
  ENVIRONMENT "CUPS_TXUTIL=$<TARGET_FILE:txutil>")
