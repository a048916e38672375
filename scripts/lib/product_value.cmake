# Prints one of the product values (cmake/Product.cmake) for the shell scripts:
#   cmake -DNAME=PLENVIK_PRODUCT_NAME -P scripts/lib/product_value.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Product.cmake")
if(NOT DEFINED "${NAME}")
    message(FATAL_ERROR "no product value named '${NAME}'")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${${NAME}}")
