# A licence text that cannot be found stops a real configure, and the error names the file.
# The build's own npm folder is linked in, so that this configure needs no network.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(CREATE_LINK "${NPM_DIR}" "${WORK_DIR}/npm" SYMBOLIC)

set(missing "${WORK_DIR}/no-such-folder")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" -DBUILD_TESTING=OFF
        "-DPLENVIK_COMMON_LICENSES_DIR=${missing}"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
string(REGEX REPLACE "[ \n]+" " " err "${err}") # CMake wraps its messages
if(result EQUAL 0)
    message(SEND_ERROR "The configure went through without the common licence texts")
elseif(NOT err MATCHES "licence text ${missing}/LGPL-3 for Qt Core [^ ]+ is missing")
    message(SEND_ERROR "The configure failed without naming the missing licence text:\n${err}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
