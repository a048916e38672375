# The platform address setting: good values pass the check; each bad one stops a real configure
# with an error that names the setting.

include("${SOURCE_DIR}/cmake/PlatformAddress.cmake")

set(good "https://plenvik.uz" "https://x.example:8443" "https://edu-portal.example.org" "https://localhost")
foreach(url IN LISTS good)
    plenvik_check_platform_url("${url}" error)
    if(error)
        message(SEND_ERROR "\"${url}\" was rejected: ${error}")
    endif()
endforeach()

set(bad
    "http://x.example" "https://x.example/path" "https://x.example/" "https://x.example?q=1"
    "https://x.example#top" "javascript:alert(1)" "notaurl" "https://user@x.example"
    "https://x.example:0" "https://x.example:99999" "https://x.example:80a" "https://X.example"
    "https://-x.example" "https://x..example" "https://x_y.example" "https://x.\texample"
    "https://x example" "https://" "https://bücher.example")
foreach(url IN LISTS bad)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" "-DPLENVIK_PLATFORM_URL=${url}"
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(result EQUAL 0)
        message(SEND_ERROR "\"${url}\" was accepted by the configure")
    elseif(NOT err MATCHES "PLENVIK_PLATFORM_URL")
        message(SEND_ERROR "The configure rejected \"${url}\" without naming the setting:\n${err}")
    endif()
    file(REMOVE_RECURSE "${WORK_DIR}")
endforeach()
