# For the scripts the build runs with `cmake -P`: stops when one of the variables named, which the
# caller passes with -D, is not set.
function(plenvik_require_variables)
    foreach(var IN LISTS ARGN)
        if(NOT DEFINED ${var})
            message(FATAL_ERROR "${var} is not set (pass it with -D${var}=...)")
        endif()
    endforeach()
endfunction()
