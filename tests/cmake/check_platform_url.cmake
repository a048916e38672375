# The platform address setting: good values pass the check; each bad one stops a real configure
# with an error that names the setting. Then the application id's form, which Product.cmake checks.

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

execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" "-DPLENVIK_LEGAL_LINE=first\nsecond"
    RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_QUIET)
if(result EQUAL 0 OR NOT err MATCHES "PLENVIK_LEGAL_LINE")
    message(SEND_ERROR "A two-line legal line was not rejected by name")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

set(good_ids "uz.plenvik.Plenvik" "org.example.App_2" "_a._b")
foreach(id IN LISTS good_ids)
    plenvik_check_app_id("${id}" error)
    if(error)
        message(SEND_ERROR "The application id \"${id}\" was rejected: ${error}")
    endif()
endforeach()
string(REPEAT "a" 260 long_label)
set(bad_ids "Plenvik" "uz..plenvik" ".uz.plenvik" "uz.plenvik." "uz.2plenvik" "uz.plen-vik" "uz.plen vik"
    "uz.plenvik/../x" "uz.plenvik\"x" "uz.plenvik\\x" "uz.plénvik" "uz.${long_label}")
foreach(id IN LISTS bad_ids)
    plenvik_check_app_id("${id}" error)
    if(NOT error)
        message(SEND_ERROR "The application id \"${id}\" was accepted")
    endif()
endforeach()
