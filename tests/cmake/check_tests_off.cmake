# A folder configured with the tests and then without them has no tests left for ctest to run:
# their registrations and binaries would be of old code.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(configure_and_count testing out)
    execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" -DBUILD_TESTING=${testing}
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The configure with BUILD_TESTING=${testing} failed:\n${err}")
    endif()
    execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir "${WORK_DIR}" -N
        OUTPUT_VARIABLE listing ERROR_QUIET)
    if(NOT listing MATCHES "Total Tests: ([0-9]+)")
        message(FATAL_ERROR "ctest -N gave no count:\n${listing}")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

configure_and_count(ON with_tests)
if(with_tests LESS 10)
    message(FATAL_ERROR "Only ${with_tests} tests registered with BUILD_TESTING=ON")
endif()
configure_and_count(OFF without_tests)
if(NOT without_tests EQUAL 0)
    message(SEND_ERROR "${without_tests} tests are still registered after a configure with BUILD_TESTING=OFF")
endif()
if(EXISTS "${WORK_DIR}/tests")
    message(SEND_ERROR "The test folder of the configure with tests stays behind")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
