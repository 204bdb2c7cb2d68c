# End-to-end checks: the real taxdesk binary in tmux, one tmux server per case
# (tests/e2e/run.sh CASE); skipped at configure time when tmux is missing.
if(NOT TAXDESK_TESTS OR NOT TARGET taxdesk)
  return()
endif()
find_program(TAXDESK_TMUX tmux)
find_program(TAXDESK_BASH bash)
if(NOT TAXDESK_TMUX OR NOT TAXDESK_BASH)
  message(STATUS "tmux or bash not found: end-to-end checks are not built")
  return()
endif()

# Fresh data directories come from the administration tool.
if(NOT TARGET txutil)
  message(STATUS "txutil is not built: end-to-end checks are not built")
  return()
endif()

set(e2e_cases signon menu_code paging exit_no_yes ctrl_c sigterm resize monochrome
    missing_options second_instance enter_return calc_joint print_file)
foreach(c ${e2e_cases})
  add_test(NAME e2e_${c}
           COMMAND ${TAXDESK_BASH} ${CMAKE_CURRENT_LIST_DIR}/e2e/run.sh ${c})
  set_tests_properties(e2e_${c} PROPERTIES
    TIMEOUT 60
    LABELS e2e
    ENVIRONMENT "E2E_TAXDESK=$<TARGET_FILE:taxdesk>;E2E_TXUTIL=$<TARGET_FILE:txutil>;E2E_TMUX=${TAXDESK_TMUX}")
endforeach()

# The dot-matrix print of Form 1040 through the graphic printer and back.
if(TARGET graform)
  add_test(NAME e2e_print_dot_matrix
           COMMAND ${TAXDESK_BASH} ${CMAKE_CURRENT_LIST_DIR}/e2e/run.sh print_dot_matrix)
  set_tests_properties(e2e_print_dot_matrix PROPERTIES
    TIMEOUT 120
    LABELS e2e
    ENVIRONMENT "E2E_TAXDESK=$<TARGET_FILE:taxdesk>;E2E_TXUTIL=$<TARGET_FILE:txutil>;E2E_TMUX=${TAXDESK_TMUX};E2E_GRAFORM=$<TARGET_FILE:graform>")
endif()

# Ctrl-Z under a job-control shell and as the terminal's own command (tests/e2e/suspend.sh CASE).
foreach(c ctrl_z_job ctrl_z_no_shell)
  add_test(NAME e2e_${c}
           COMMAND ${TAXDESK_BASH} ${CMAKE_CURRENT_LIST_DIR}/e2e/suspend.sh ${c})
  set_tests_properties(e2e_${c} PROPERTIES
    TIMEOUT 60
    LABELS e2e
    ENVIRONMENT "E2E_TAXDESK=$<TARGET_FILE:taxdesk>;E2E_TXUTIL=$<TARGET_FILE:txutil>;E2E_TMUX=${TAXDESK_TMUX}")
endforeach()
