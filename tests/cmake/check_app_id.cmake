# The application id's form, which Product.cmake checks when it is read.

include("${SOURCE_DIR}/cmake/Product.cmake")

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
