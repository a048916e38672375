# A font, licence text or npm package that cannot be found stops a real configure, and the error
# names it. npm is pointed at a registry that refuses, with an empty cache of its own: the other
# configures take the checkout's npm folder and need no network.

set(missing "${WORK_DIR}/no-such-path")
# setting | what the error must say (a pattern)
set(cases
    "PLENVIK_SORA_DIR|Sora font file ${missing}/Sora-Regular.otf is missing"
    "PLENVIK_MATERIAL_ICONS_FONT|Material Icons font ${missing} is missing"
    "PLENVIK_COMMON_LICENSES_DIR|licence text ${missing}/LGPL-3 for Qt Core [^ ]+ is missing"
    "PLENVIK_NPM_DIR|npm could not fetch @material-design-icons/svg@[0-9.]+ from its registry .*NODE_EXTRA_CA_CERTS=")

foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 setting)
    list(GET case 1 expected)
    file(REMOVE_RECURSE "${WORK_DIR}")
    file(MAKE_DIRECTORY "${WORK_DIR}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env npm_config_registry=http://127.0.0.1:9/ npm_config_fetch_retries=0
            "npm_config_cache=${WORK_DIR}/npm-cache" ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" -DBUILD_TESTING=OFF "-D${setting}=${missing}"
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \n]+" " " err "${err}") # CMake wraps its messages
    if(result EQUAL 0)
        message(SEND_ERROR "The configure went through with ${setting} pointing nowhere")
    elseif(NOT err MATCHES "${expected}")
        message(SEND_ERROR "With ${setting} pointing nowhere the configure failed without saying what is missing:\n${err}")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
