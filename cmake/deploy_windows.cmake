# Install-time script: puts next to plenvik.exe exactly what it loads. Roots are the executable,
# the platform plugin and the plugins of the QML modules it imports; every DLL they import that is
# not Windows' own is copied from the Windows Qt or the MinGW runtime, and its imports in turn.
#
# Variables: BUNDLE (folder of plenvik.exe), QT_PREFIX, RUNTIME_DIRS (;-list), OBJDUMP, STRIP,
# IMPORT_SCANNER (qmlimportscanner), QML_SOURCES (folder scanned for imports), QML_BUILD_DIR.

cmake_policy(VERSION 3.25) # an install script starts with no policies set

include("${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake")
plenvik_require_variables(BUNDLE QT_PREFIX RUNTIME_DIRS OBJDUMP STRIP IMPORT_SCANNER QML_SOURCES QML_BUILD_DIR)

set(roots "${BUNDLE}/plenvik.exe")

# Qt looks for plugins and QML modules next to the executable (qt.conf), not where Qt was built.
file(WRITE "${BUNDLE}/qt.conf" "[Paths]\nPrefix = .\nPlugins = plugins\nQmlImports = qml\n")
file(COPY "${QT_PREFIX}/plugins/platforms/qwindows.dll" DESTINATION "${BUNDLE}/plugins/platforms")
list(APPEND roots "${BUNDLE}/plugins/platforms/qwindows.dll")

# The QML modules the application's QML imports, directly or through other modules.
execute_process(
    COMMAND "${IMPORT_SCANNER}" -rootPath "${QML_SOURCES}" -importPath "${QT_PREFIX}/qml" -importPath "${QML_BUILD_DIR}"
    OUTPUT_VARIABLE imports RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "qmlimportscanner failed (${result})")
endif()
string(JSON count LENGTH "${imports}")
math(EXPR last "${count} - 1")
set(modules "")
foreach(i RANGE ${last})
    string(JSON type ERROR_VARIABLE no_type GET "${imports}" ${i} type)
    string(JSON path ERROR_VARIABLE no_path GET "${imports}" ${i} path)
    if(no_type OR no_path OR NOT type STREQUAL "module")
        continue()
    endif()
    cmake_path(IS_PREFIX QT_PREFIX "${path}" NORMALIZE from_qt)
    if(from_qt) # our own modules are linked into the executable
        list(APPEND modules "${path}")
    endif()
endforeach()
list(REMOVE_DUPLICATES modules)
if(NOT modules)
    message(FATAL_ERROR "qmlimportscanner found no Qt QML modules in ${QML_SOURCES}")
endif()
foreach(module IN LISTS modules)
    file(RELATIVE_PATH relative "${QT_PREFIX}/qml" "${module}")
    # The module's own folder only: its sub-modules are listed on their own when imported.
    file(GLOB files LIST_DIRECTORIES false "${module}/qmldir" "${module}/*.qmltypes" "${module}/*.dll" "${module}/*.qml")
    file(COPY ${files} DESTINATION "${BUNDLE}/qml/${relative}")
    file(GLOB plugins "${BUNDLE}/qml/${relative}/*.dll")
    list(APPEND roots ${plugins})
endforeach()

# Copied binaries lose their symbol tables, as plenvik.exe does: a third of the size otherwise.
function(strip_copy file)
    execute_process(COMMAND "${STRIP}" --strip-unneeded "${file}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${STRIP} ${file} failed")
    endif()
endfunction()
foreach(root IN LISTS roots)
    if(NOT root STREQUAL "${BUNDLE}/plenvik.exe")
        strip_copy("${root}")
    endif()
endforeach()

# Import tables, breadth first. A DLL found in neither folder is taken to be Windows' own; the
# bundle test checks that claim against a Windows installation. Not file(GET_RUNTIME_DEPENDENCIES):
# on this Linux host it looks for each DLL by its name in lower case (qt6core.dll), which a
# case-sensitive file system does not have, and it looks next to the binary first, in the bundle
# being made.
set(search_dirs "${QT_PREFIX}/bin" ${RUNTIME_DIRS})
set(queue ${roots})
set(seen "")
while(queue)
    list(POP_FRONT queue binary)
    execute_process(COMMAND "${OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} -p ${binary} failed")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
    foreach(entry IN LISTS names)
        string(REGEX REPLACE "DLL Name: *" "" name "${entry}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(key IN_LIST seen)
            continue()
        endif()
        list(APPEND seen "${key}")
        foreach(dir IN LISTS search_dirs)
            if(EXISTS "${dir}/${name}")
                file(COPY "${dir}/${name}" DESTINATION "${BUNDLE}")
                strip_copy("${BUNDLE}/${name}")
                list(APPEND queue "${BUNDLE}/${name}")
                break()
            endif()
        endforeach()
    endforeach()
endwhile()
