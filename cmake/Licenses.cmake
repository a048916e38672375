# Gathers the licence texts of what the application ships, from the packages that supply the
# components, and embeds them with an index. Nothing here is committed; a missing text stops the
# configure and names the file.

set(PLENVIK_DOC_DIR "/usr/share/doc" CACHE PATH
    "Folder with the Debian packages' copyright files")
set(PLENVIK_COMMON_LICENSES_DIR "/usr/share/common-licenses" CACHE PATH
    "Folder with the full texts of common licences (Debian: base-files)")
if(WIN32)
    set(PLENVIK_QT_ATTRIBUTIONS_DIR "${QT6_INSTALL_PREFIX}/share/qt-attributions" CACHE PATH
        "Windows builds: licence texts of the third-party code inside Qt (scripts/setup-windows)")
endif()

# plenvik_add_licenses(<target> PREFIX <resource prefix> INVENTORY <file.json>)
#
# Embeds <prefix>/index.json, a JSON array of {"component", "license", "texts"} in the inventory's
# order, where "texts" are paths relative to the index of the files whose concatenation is the
# component's full licence text, each as the text it holds (tools/decode_copyright.py); identical
# texts are embedded once.
#
# The inventory's "components" are, in order, of three kinds, each for every platform or for the
# "platforms" named ("linux", "windows"):
#   {"component", "license", "files", ["notice"], ["optional_libraries"]}: the files' text, after
#       the notice when there is one;
#   {"qt_module", "library", "package"}: a Qt module, as the inventory's "qt_module" template
#       says, @title@ and @package@ standing for the module's title and Debian package;
#   {"qt_attributions": [<id>...]}: code inside the Windows Qt, from PLENVIK_QT_ATTRIBUTIONS_DIR.
# Strings may name CMake variables as @VAR@. "note" is for the reader only.
#
# Sets the global properties PLENVIK_LICENSED_LIBRARIES (the shared libraries of the Qt modules,
# Qt6<library>) and PLENVIK_LICENSED_OPTIONAL_LIBRARIES, which the test that compares the list
# with what the running application loads reads.
function(plenvik_add_licenses target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;INVENTORY" "")
    if(NOT arg_PREFIX OR NOT arg_INVENTORY OR arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "plenvik_add_licenses(<target> PREFIX <prefix> INVENTORY <file.json>)")
    endif()
    cmake_path(ABSOLUTE_PATH arg_INVENTORY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${arg_INVENTORY}")
    file(READ "${arg_INVENTORY}" inventory)
    string(JSON qt_template GET "${inventory}" qt_module)

    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/licenses")
    set(platform linux)
    if(WIN32)
        set(platform windows)
    endif()
    set(index "[]")
    set(libraries "")
    set(optional_libraries "")
    string(JSON count LENGTH "${inventory}" components)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON entry GET "${inventory}" components ${i})
        _plenvik_json_strings(platforms "${entry}" platforms)
        if(platforms AND NOT platform IN_LIST platforms)
            continue()
        endif()
        string(JSON qt_module ERROR_VARIABLE not_qt GET "${entry}" qt_module)
        string(JSON attributions ERROR_VARIABLE not_attributions GET "${entry}" qt_attributions)
        if(NOT not_qt)
            string(JSON library GET "${entry}" library)
            string(JSON package GET "${entry}" package)
            list(APPEND libraries "Qt6${library}")
            set(title "${qt_module}") # @title@ and @package@ in the template
            _plenvik_add_license_entry(index "${qt_template}" "")
        elseif(NOT not_attributions)
            _plenvik_json_strings(ids "${entry}" qt_attributions)
            foreach(id IN LISTS ids)
                _plenvik_qt_attribution(attribution "${id}")
                _plenvik_add_license_entry(index "${attribution}" "")
            endforeach()
        else()
            _plenvik_json_strings(optional "${entry}" optional_libraries)
            list(APPEND optional_libraries ${optional})
            string(JSON notice ERROR_VARIABLE no_notice GET "${entry}" notice)
            if(no_notice)
                set(notice "")
            endif()
            _plenvik_add_license_entry(index "${entry}" "${notice}")
        endif()
    endforeach()

    # Rewritten only when it changes, so an unchanged configure rebuilds nothing.
    file(CONFIGURE OUTPUT "${out_dir}/index.json" CONTENT "${index}\n" @ONLY)
    get_property(embedded DIRECTORY PROPERTY _PLENVIK_LICENSE_TEXTS)
    qt_add_resources(${target} plenvik_licenses PREFIX "${arg_PREFIX}" BASE "${out_dir}"
        FILES "${out_dir}/index.json" ${embedded})
    set_property(GLOBAL PROPERTY PLENVIK_LICENSED_LIBRARIES "${libraries}")
    set_property(GLOBAL PROPERTY PLENVIK_LICENSED_OPTIONAL_LIBRARIES "${optional_libraries}")
endfunction()

# Sets OUT to the strings of the JSON array at KEY of OBJECT (empty when there is none).
function(_plenvik_json_strings OUT object key)
    set(values "")
    string(JSON length ERROR_VARIABLE missing LENGTH "${object}" ${key})
    if(NOT missing AND length GREATER 0)
        math(EXPR last "${length} - 1")
        foreach(i RANGE ${last})
            string(JSON value GET "${object}" ${key} ${i})
            list(APPEND values "${value}")
        endforeach()
    endif()
    set(${OUT} "${values}" PARENT_SCOPE)
endfunction()

# Sets OUT to the inventory entry of a library that the Windows Qt has compiled in, from the
# name, licence and texts that scripts/setup-windows keeps of its qt_attribution.json.
function(_plenvik_qt_attribution OUT id)
    set(dir "${PLENVIK_QT_ATTRIBUTIONS_DIR}/${id}")
    if(NOT EXISTS "${dir}/name")
        message(FATAL_ERROR "No licence information for ${id} in ${PLENVIK_QT_ATTRIBUTIONS_DIR}: run scripts/setup-windows.")
    endif()
    file(STRINGS "${dir}/name" name LIMIT_COUNT 1)
    file(STRINGS "${dir}/license" license LIMIT_COUNT 1)
    file(GLOB texts "${dir}/license-*.txt")
    list(SORT texts)
    plenvik_escape(CPP name "${name} (in Qt)")
    plenvik_escape(CPP license "${license}")
    set(entry "{\"component\": \"${name}\", \"license\": \"${license}\", \"files\": []}")
    set(position 0)
    foreach(text IN LISTS texts)
        plenvik_escape(CPP text "${text}")
        string(JSON entry SET "${entry}" files ${position} "\"${text}\"")
        math(EXPR position "${position} + 1")
    endforeach()
    set(${OUT} "${entry}" PARENT_SCOPE)
endfunction()

# Appends ENTRY ({"component", "license", "files"}, strings with @VAR@ references) to the index
# held in the variable INDEX, with NOTICE, unless empty, as the first of its texts. Adds the rule
# that writes each text, and the text to the directory's list of texts to embed.
function(_plenvik_add_license_entry INDEX entry notice)
    string(JSON component GET "${entry}" component)
    string(JSON license GET "${entry}" license)
    string(CONFIGURE "${component}" component @ONLY)
    string(CONFIGURE "${license}" license @ONLY)
    _plenvik_json_strings(files "${entry}" files)
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/licenses")
    if(NOT notice STREQUAL "")
        string(SHA256 id "${notice}")
        string(SUBSTRING "${id}" 0 16 id)
        set(notice_file "${out_dir}/notices/${id}.txt")
        file(CONFIGURE OUTPUT "${notice_file}" CONTENT "${notice}")
        list(PREPEND files "${notice_file}")
    endif()
    set(texts "[]")
    set(position 0)
    foreach(file IN LISTS files)
        string(CONFIGURE "${file}" file @ONLY)
        _plenvik_add_license_text(text "${file}" "${component}")
        string(JSON texts SET "${texts}" ${position} "\"${text}\"")
        math(EXPR position "${position} + 1")
    endforeach()
    plenvik_escape(CPP component "${component}")
    plenvik_escape(CPP license "${license}")
    string(JSON length LENGTH "${${INDEX}}")
    string(JSON index SET "${${INDEX}}" ${length}
        "{\"component\": \"${component}\", \"license\": \"${license}\", \"texts\": ${texts}}")
    set(${INDEX} "${index}" PARENT_SCOPE)
endfunction()

# Sets OUT to the path, relative to the index, of FILE's text as embedded, and adds the rule that
# writes it. The file's editing or removal re-runs the configure and its check.
function(_plenvik_add_license_text OUT file component)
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
        message(FATAL_ERROR "The licence text ${file} for ${component} is missing. ${hint}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    # Named by content: packages that share a text (Qt's modules do) embed it once.
    file(SHA256 "${file}" id)
    string(SUBSTRING "${id}" 0 16 id)
    set(text "texts/${id}.txt")
    set(out "${CMAKE_CURRENT_BINARY_DIR}/licenses/${text}")
    get_property(embedded DIRECTORY PROPERTY _PLENVIK_LICENSE_TEXTS)
    if(NOT out IN_LIST embedded)
        set(tool "${PROJECT_SOURCE_DIR}/tools/decode_copyright.py")
        add_custom_command(OUTPUT "${out}"
            COMMAND "${PLENVIK_PYTHON}" "${tool}" "${file}" "${out}"
            DEPENDS "${tool}" "${file}"
            VERBATIM)
        set_property(DIRECTORY APPEND PROPERTY _PLENVIK_LICENSE_TEXTS "${out}")
    endif()
    set(${OUT} "${text}" PARENT_SCOPE)
endfunction()
