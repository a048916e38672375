# Writes the NSIS commands that install and remove exactly the files of a bundle, so that the
# uninstaller deletes what the installer put there and nothing else in a folder the user chose.
# Each file is a step of installer.nsi's (INSTALL_FILE, REMOVE_FILE), which fails the run when the
# file cannot be written or removed.
#   cmake -DBUNDLE=<folder> -DINSTALL_LIST=<file> -DUNINSTALL_LIST=<file> -P installer_file_lists.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/Escape.cmake")
plenvik_require_variables(BUNDLE INSTALL_LIST UNINSTALL_LIST)
if(NOT IS_DIRECTORY "${BUNDLE}")
    message(FATAL_ERROR "no bundle at ${BUNDLE}")
endif()

# A path on this machine, as File reads it.
function(nsis_source out path)
    plenvik_escape(NSIS path "${path}")
    set(${out} "\"${path}\"" PARENT_SCOPE)
endfunction()

# A path under the installation folder, with Windows separators.
function(nsis_target out relative)
    string(REPLACE "/" "\\" relative "${relative}")
    plenvik_escape(NSIS relative "${relative}")
    if(relative STREQUAL "")
        set(${out} "\"$INSTDIR\"" PARENT_SCOPE)
    else()
        set(${out} "\"$INSTDIR\\${relative}\"" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${BUNDLE}" "${BUNDLE}/*")
list(SORT files)
if(NOT files)
    message(FATAL_ERROR "the bundle ${BUNDLE} is empty")
endif()
set(install "")
set(uninstall "")
set(dirs "")
set(current_dir "-")
foreach(file IN LISTS files)
    cmake_path(GET file PARENT_PATH dir)
    if(NOT dir STREQUAL current_dir)
        set(current_dir "${dir}")
        nsis_target(out_path "${dir}")
        string(APPEND install "SetOutPath ${out_path}\n")
        # Every folder up to the bundle's top, to be removed deepest first when empty.
        while(NOT dir STREQUAL "")
            list(APPEND dirs "${dir}")
            cmake_path(GET dir PARENT_PATH dir)
        endwhile()
    endif()
    nsis_source(source "${BUNDLE}/${file}")
    nsis_target(installed "${file}")
    string(APPEND install "!insertmacro INSTALL_FILE ${source} ${installed}\n")
    string(APPEND uninstall "!insertmacro REMOVE_FILE ${installed}\n")
endforeach()
list(REMOVE_DUPLICATES dirs)
list(SORT dirs ORDER DESCENDING) # a folder sorts after its parent, so this is deepest first
foreach(dir IN LISTS dirs)
    nsis_target(installed "${dir}")
    string(APPEND uninstall "RMDir ${installed}\n")
endforeach()
file(WRITE "${INSTALL_LIST}" "${install}")
file(WRITE "${UNINSTALL_LIST}" "${uninstall}")
