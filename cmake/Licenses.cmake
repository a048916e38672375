# Gathers the licence texts of what the application ships, from the packages that supply the
# components, and embeds them with an index. Nothing here is committed; a missing text stops the
# configure and names the file.

set(PLENVIK_DOC_DIR "/usr/share/doc" CACHE PATH
    "Folder with the Debian packages' copyright files")
set(PLENVIK_COMMON_LICENSES_DIR "/usr/share/common-licenses" CACHE PATH
    "Folder with the full texts of common licences (Debian: base-files)")

# plenvik_add_licenses(<target> PREFIX <resource prefix>
#                      COMPONENT <name> LICENSE <licence name> FILES <file>...
#                      [COMPONENT ...])
#
# Embeds <prefix>/index.json, a JSON array of {"component", "license", "texts"} in the order
# given, where "texts" are paths relative to the index of the files whose concatenation is the
# component's full licence text. Identical texts are embedded once. Each file is copied into the
# build tree with configure_file, so editing or removing it re-runs the configure and the check.
function(plenvik_add_licenses target)
    set(prefix "")
    set(components "")
    set(keyword "")
    set(count 0)
    foreach(arg IN LISTS ARGN)
        if(arg MATCHES "^(PREFIX|COMPONENT|LICENSE|FILES)$")
            set(keyword "${arg}")
            if(arg STREQUAL "COMPONENT")
                math(EXPR count "${count} + 1")
                list(APPEND components ${count})
            endif()
            continue()
        endif()
        if(keyword STREQUAL "PREFIX")
            set(prefix "${arg}")
        elseif(keyword STREQUAL "COMPONENT")
            set(name_${count} "${arg}")
        elseif(keyword STREQUAL "LICENSE")
            set(license_${count} "${arg}")
        elseif(keyword STREQUAL "FILES")
            list(APPEND files_${count} "${arg}")
        else()
            message(FATAL_ERROR "plenvik_add_licenses: unexpected argument \"${arg}\"")
        endif()
    endforeach()
    if(prefix STREQUAL "" OR count EQUAL 0)
        message(FATAL_ERROR "plenvik_add_licenses needs a PREFIX and at least one COMPONENT")
    endif()

    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/licenses")
    set(embedded "")
    set(index "[]")
    set(position 0)
    foreach(c IN LISTS components)
        if(NOT DEFINED name_${c} OR NOT DEFINED license_${c} OR NOT DEFINED files_${c})
            message(FATAL_ERROR "plenvik_add_licenses: component ${c} needs a COMPONENT name, a LICENSE and FILES")
        endif()
        set(texts "[]")
        set(text_position 0)
        foreach(file IN LISTS files_${c})
            if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
                set(hint "Install the package that provides it (scripts/setup does) or correct the path.")
                cmake_path(IS_PREFIX PLENVIK_DOC_DIR "${file}" NORMALIZE in_doc)
                cmake_path(IS_PREFIX PLENVIK_COMMON_LICENSES_DIR "${file}" NORMALIZE in_common)
                if(in_doc)
                    file(RELATIVE_PATH package "${PLENVIK_DOC_DIR}" "${file}")
                    string(REGEX REPLACE "/.*" "" package "${package}")
                    set(hint "Install Debian's ${package} (scripts/setup does) or set PLENVIK_DOC_DIR.")
                elseif(in_common)
                    set(hint "Install Debian's base-files or set PLENVIK_COMMON_LICENSES_DIR.")
                endif()
                message(FATAL_ERROR "The licence text ${file} for ${name_${c}} is missing. ${hint}")
            endif()
            # Named by content: packages that share a text (Qt's modules do) embed it once.
            file(SHA256 "${file}" id)
            string(SUBSTRING "${id}" 0 16 id)
            configure_file("${file}" "${out_dir}/texts/${id}.txt" COPYONLY)
            list(APPEND embedded "${out_dir}/texts/${id}.txt")
            string(JSON texts SET "${texts}" ${text_position} "\"texts/${id}.txt\"")
            math(EXPR text_position "${text_position} + 1")
        endforeach()
        _plenvik_json_string(component "${name_${c}}")
        _plenvik_json_string(license "${license_${c}}")
        string(JSON index SET "${index}" ${position}
            "{\"component\": ${component}, \"license\": ${license}, \"texts\": ${texts}}")
        math(EXPR position "${position} + 1")
    endforeach()

    # Rewritten only when it changes, so an unchanged configure rebuilds nothing.
    list(REMOVE_DUPLICATES embedded)
    file(CONFIGURE OUTPUT "${out_dir}/index.json" CONTENT "${index}\n" @ONLY)
    qt_add_resources(${target} plenvik_licenses PREFIX "${prefix}" BASE "${out_dir}"
        FILES "${out_dir}/index.json" ${embedded})
endfunction()

function(_plenvik_json_string OUT value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(${OUT} "\"${value}\"" PARENT_SCOPE)
endfunction()
