# Each product value is written once, in cmake/Product.cmake (the version in project()): no
# source, template or asset of the product spells one itself. Called with SOURCE_DIR and VALUES,
# a list of name=value.

file(GLOB_RECURSE files LIST_DIRECTORIES false
    "${SOURCE_DIR}/src/*" "${SOURCE_DIR}/dist/*" "${SOURCE_DIR}/assets/icon/*")
set(found "")
foreach(file IN LISTS files)
    file(READ "${file}" content)
    string(TOLOWER "${content}" content)
    foreach(entry IN LISTS VALUES)
        string(FIND "${entry}" "=" at)
        string(SUBSTRING "${entry}" 0 ${at} name)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${entry}" ${at} -1 value)
        string(TOLOWER "${value}" value)
        string(REGEX REPLACE "^#" "" value "${value}") # colours also as 0xFFRRGGBB
        string(FIND "${content}" "${value}" position)
        if(NOT position EQUAL -1)
            file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
            list(APPEND found "${shown} spells ${name} (${value})")
        endif()
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n  " found)
    message(FATAL_ERROR "Product values written outside cmake/Product.cmake:\n  ${found}")
endif()
