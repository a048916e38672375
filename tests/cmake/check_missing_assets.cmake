# A font or licence text that cannot be found stops a real configure, and the error names it.
# The build's own npm folder is linked in, so that these configures need no network.

set(missing "${WORK_DIR}/no-such-path")
# setting | what the error must say (a pattern)
set(cases
    "PLENVIK_SORA_DIR|Sora font file ${missing}/Sora-Regular.otf is missing"
    "PLENVIK_MATERIAL_ICONS_FONT|Material Icons font ${missing} is missing"
    "PLENVIK_COMMON_LICENSES_DIR|licence text ${missing}/LGPL-3 for Qt Core [^ ]+ is missing")

foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 setting)
    list(GET case 1 expected)
    file(REMOVE_RECURSE "${WORK_DIR}")
    file(MAKE_DIRECTORY "${WORK_DIR}")
    file(CREATE_LINK "${NPM_DIR}" "${WORK_DIR}/npm" SYMBOLIC)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" -DBUILD_TESTING=OFF "-D${setting}=${missing}"
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \n]+" " " err "${err}") # CMake wraps its messages
    if(result EQUAL 0)
        message(SEND_ERROR "The configure went through with ${setting} pointing nowhere")
    elseif(NOT err MATCHES "${expected}")
        message(SEND_ERROR "With ${setting} pointing nowhere the configure failed without saying what is missing:\n${err}")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
