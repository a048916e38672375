# Each product value is written once, in cmake/Product.cmake: no source, template, asset, build
# file or script spells one itself, so that a rebrand is a change there alone. Called with
# SOURCE_DIR; VALUES, a list of name=value, each found in any case; and NAME, the product's name,
# found as a word spelled as it is shown, outside comments and the QML module's name (Name.App,
# an identifier like the C++ namespace and the executable's name, which a rebrand keeps).

file(GLOB_RECURSE files LIST_DIRECTORIES false
    "${SOURCE_DIR}/src/*" "${SOURCE_DIR}/dist/*" "${SOURCE_DIR}/assets/icon/*" "${SOURCE_DIR}/cmake/*"
    "${SOURCE_DIR}/bench/*" "${SOURCE_DIR}/scripts/*")
list(APPEND files "${SOURCE_DIR}/CMakeLists.txt")
list(REMOVE_ITEM files "${SOURCE_DIR}/cmake/Product.cmake")
list(FILTER files EXCLUDE REGEX "\\.md$") # documentation speaks of the product by its name
string(REPLACE "." "\\." name_pattern "${NAME}")
set(found "")
foreach(file IN LISTS files)
    file(READ "${file}" content)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")

    # The name, line by line (list separators and brackets hidden, so that each line is one item).
    string(REPLACE "${NAME}.App" "" lines "${content}")
    string(REPLACE "${NAME}/App" "" lines "${lines}")
    string(REGEX REPLACE "[][;]" "_" lines "${lines}")
    string(REPLACE "\n" ";" lines "${lines}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t]*(#|//|\\*|/\\*|<!--)")
            continue()
        endif()
        if(line MATCHES "(^|[^A-Za-z0-9_])${name_pattern}([^A-Za-z0-9_]|$)")
            list(APPEND found "${shown}:${number} spells the product name (${NAME})")
        endif()
    endforeach()

    string(TOLOWER "${content}" content)
    foreach(entry IN LISTS VALUES)
        string(FIND "${entry}" "=" at)
        string(SUBSTRING "${entry}" 0 ${at} value_name)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${entry}" ${at} -1 value)
        string(TOLOWER "${value}" value)
        string(REGEX REPLACE "^#" "" value "${value}") # colours also as 0xFFRRGGBB
        string(FIND "${content}" "${value}" position)
        if(NOT position EQUAL -1)
            list(APPEND found "${shown} spells ${value_name} (${value})")
        endif()
    endforeach()
endforeach()
if(NOT NAME OR NOT VALUES)
    message(FATAL_ERROR "Called without NAME or VALUES")
endif()
if(found)
    list(JOIN found "\n  " found)
    message(FATAL_ERROR "Product values written outside cmake/Product.cmake:\n  ${found}")
endif()
