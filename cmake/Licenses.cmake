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
# "platforms" named ("linux", "windows"), and for every Qt or from the Qt version "qt_since":
#   {"component", "license", "files", ["notice"], ["optional_libraries"]}: the files' text, after
#       the notice when there is one;
#   {"qt_module", "library", "package"}: a Qt module, as the inventory's "qt_module" template
#       says, @title@ and @package@ standing for the module's title and Debian package;
#   {"qt_attributions": [<id>...]}: code inside the Windows Qt, from PLENVIK_QT_ATTRIBUTIONS_DIR.
# Strings may name CMake variables as @VAR@. "note" is for the reader only. Where Debian's
# releases name a package differently (Debian 13's 64-bit time renames: libqt6core6t64 for
# libqt6core6), a "package" is an array of the names and a file an array of its paths: the first
# that is there is used.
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
        string(JSON since ERROR_VARIABLE all_versions GET "${entry}" qt_since)
        if(NOT all_versions AND Qt6_VERSION VERSION_LESS since)
            continue()
        endif()
        string(JSON qt_module ERROR_VARIABLE not_qt GET "${entry}" qt_module)
        string(JSON attributions ERROR_VARIABLE not_attributions GET "${entry}" qt_attributions)
        if(NOT not_qt)
            string(JSON library GET "${entry}" library)
            _plenvik_json_strings(packages "${entry}" package)
            list(APPEND libraries "Qt6${library}")
            set(title "${qt_module}") # @title@ in the template; @package@ is each of the packages
            _plenvik_add_license_entry(index "${qt_template}" "" "${packages}")
        elseif(NOT not_attributions)
            _plenvik_json_strings(ids "${entry}" qt_attributions)
            foreach(id IN LISTS ids)
                _plenvik_qt_attribution(attribution "${id}")
                _plenvik_add_license_entry(index "${attribution}" "" "")
            endforeach()
        else()
            _plenvik_json_strings(optional "${entry}" optional_libraries)
            list(APPEND optional_libraries ${optional})
            string(JSON notice ERROR_VARIABLE no_notice GET "${entry}" notice)
            if(no_notice)
                set(notice "")
            endif()
            _plenvik_add_license_entry(index "${entry}" "${notice}" "")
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

# Sets OUT to the strings of the JSON array at KEY of OBJECT (KEY may be a path of keys and
# indices), or to the string there; empty when there is none.
function(_plenvik_json_strings OUT object)
    set(values "")
    string(JSON type ERROR_VARIABLE missing TYPE "${object}" ${ARGN})
    if(NOT missing AND type STREQUAL "STRING")
        string(JSON values GET "${object}" ${ARGN})
    elseif(NOT missing AND type STREQUAL "ARRAY")
        string(JSON length LENGTH "${object}" ${ARGN})
        if(length GREATER 0)
            math(EXPR last "${length} - 1")
            foreach(i RANGE ${last})
                string(JSON value GET "${object}" ${ARGN} ${i})
                list(APPEND values "${value}")
            endforeach()
        endif()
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
# held in the variable INDEX, with NOTICE, unless empty, as the first of its texts; a file that
# names @package@ stands for one path per name in PACKAGES. Adds the rule that writes each text,
# and the text to the directory's list of texts to embed.
function(_plenvik_add_license_entry INDEX entry notice packages)
    string(JSON component GET "${entry}" component)
    string(JSON license GET "${entry}" license)
    string(CONFIGURE "${component}" component @ONLY)
    string(CONFIGURE "${license}" license @ONLY)
    set(texts "[]")
    set(position 0)
    if(NOT notice STREQUAL "")
        string(SHA256 id "${notice}")
        string(SUBSTRING "${id}" 0 16 id)
        set(notice_file "${CMAKE_CURRENT_BINARY_DIR}/licenses/notices/${id}.txt")
        file(CONFIGURE OUTPUT "${notice_file}" CONTENT "${notice}")
        _plenvik_add_license_text(text "${notice_file}" "${component}")
        string(JSON texts SET "${texts}" ${position} "\"${text}\"")
        math(EXPR position "${position} + 1")
    endif()
    string(JSON count LENGTH "${entry}" files)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            _plenvik_json_strings(alternatives "${entry}" files ${i})
            set(paths "")
            foreach(path IN LISTS alternatives)
                set(names "${packages}")
                if(NOT path MATCHES "@package@" OR NOT names)
                    set(names "-")
                endif()
                foreach(package IN LISTS names)
                    string(CONFIGURE "${path}" configured @ONLY)
                    list(APPEND paths "${configured}")
                endforeach()
            endforeach()
            _plenvik_add_license_text(text "${paths}" "${component}")
            string(JSON texts SET "${texts}" ${position} "\"${text}\"")
            math(EXPR position "${position} + 1")
        endforeach()
    endif()
    plenvik_escape(CPP component "${component}")
    plenvik_escape(CPP license "${license}")
    string(JSON length LENGTH "${${INDEX}}")
    string(JSON index SET "${${INDEX}}" ${length}
        "{\"component\": \"${component}\", \"license\": \"${license}\", \"texts\": ${texts}}")
    set(${INDEX} "${index}" PARENT_SCOPE)
endfunction()

# Sets OUT to the path, relative to the index, of the text as embedded of the first of PATHS
# that is there (each release's path of one file), and adds the rule that writes it. The file's
# editing or removal re-runs the configure and its check. (A path that is missing is no
# dependency: the build would take it as changed, and configure again, every time.)
function(_plenvik_add_license_text OUT paths component)
    set(file "")
    foreach(path IN LISTS paths)
        if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
            set(file "${path}")
            break()
        endif()
    endforeach()
    if(file STREQUAL "")
        set(hint "Install the package that provides it (scripts/setup does) or correct the path.")
        set(packages "")
        foreach(path IN LISTS paths)
            cmake_path(IS_PREFIX PLENVIK_DOC_DIR "${path}" NORMALIZE in_doc)
            cmake_path(IS_PREFIX PLENVIK_COMMON_LICENSES_DIR "${path}" NORMALIZE in_common)
            if(in_doc)
                file(RELATIVE_PATH package "${PLENVIK_DOC_DIR}" "${path}")
                string(REGEX REPLACE "/.*" "" package "${package}")
                list(APPEND packages "${package}")
                list(JOIN packages " or " names)
                set(hint "Install Debian's ${names} (scripts/setup does) or set PLENVIK_DOC_DIR.")
            elseif(in_common)
                set(hint "Install Debian's base-files or set PLENVIK_COMMON_LICENSES_DIR.")
            endif()
        endforeach()
        list(JOIN paths " or " missing)
        message(FATAL_ERROR "The licence text ${missing} for ${component} is missing. ${hint}")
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
