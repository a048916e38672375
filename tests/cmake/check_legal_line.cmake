# The legal line setting: a line of two stops a real configure with an error that names it.

execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" "-DPLENVIK_LEGAL_LINE=first\nsecond"
    RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_QUIET)
if(result EQUAL 0 OR NOT err MATCHES "PLENVIK_LEGAL_LINE")
    message(SEND_ERROR "A two-line legal line was not rejected by name")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

