# Packs an installed bundle into the MSI: lists its files for wixl (wixl-heat) and builds the
# package from the configured plenvik.wxs. Run with cmake -P; the tests run it again on the same
# bundle with a higher VERSION to have an upgrade.
#
# Variables: WXS (the configured plenvik.wxs), BUNDLE (folder of plenvik.exe), VERSION (x.y.z),
# ICON (the product's .ico), WORK (a folder for the file list), OUTPUT (the .msi), WIXL, WIXL_HEAT,
# MSIBUILD (msitools' msibuild; found on the path when not given).

cmake_policy(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake")
plenvik_require_variables(WXS BUNDLE VERSION ICON WORK OUTPUT WIXL WIXL_HEAT)
if(NOT EXISTS "${BUNDLE}/plenvik.exe")
    message(FATAL_ERROR "build_msi.cmake: no plenvik.exe in ${BUNDLE}")
endif()

# Every installed file but plenvik.exe, which plenvik.wxs holds itself (it carries the shortcut).
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${BUNDLE}" "${BUNDLE}/*")
list(REMOVE_ITEM files plenvik.exe)
list(SORT files)
list(TRANSFORM files PREPEND "${BUNDLE}/")
list(JOIN files "\n" listing)
file(MAKE_DIRECTORY "${WORK}")
set(listing_file "${WORK}/files.txt")
set(files_wxs "${WORK}/files.wxs")
file(WRITE "${listing_file}" "${listing}\n")
execute_process(
    COMMAND "${WIXL_HEAT}" --prefix "${BUNDLE}/" --var var.Bundle --directory-ref INSTALLDIR
        --component-group BundleFiles --win64
    INPUT_FILE "${listing_file}" OUTPUT_FILE "${files_wxs}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wixl-heat failed (${result})")
endif()

# wixl finds sources by relative names only, from its working folder.
cmake_path(RELATIVE_PATH BUNDLE BASE_DIRECTORY "${WORK}" OUTPUT_VARIABLE bundle_relative)
cmake_path(RELATIVE_PATH ICON BASE_DIRECTORY "${WORK}" OUTPUT_VARIABLE icon_relative)
execute_process(
    COMMAND "${WIXL}" --arch x64 -D "Version=${VERSION}" -D "Bundle=${bundle_relative}" -D "Icon=${icon_relative}"
        -D Win64=yes -o "${OUTPUT}" "${WXS}" "${files_wxs}"
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wixl failed (${result})")
endif()

# wixl has no feature conditions: the desktop shortcut's feature (level 1000, so off) is set to
# level 1 when DESKTOPSHORTCUT is 1 by a row of the Condition table, added to the built package.
if(NOT DEFINED MSIBUILD)
    find_program(MSIBUILD msibuild REQUIRED)
endif()
file(WRITE "${WORK}/Condition.idt"
    "Feature_\tLevel\tCondition\ns38\ti2\tS255\nCondition\tFeature_\tLevel\nDesktopShortcut\t1\tDESKTOPSHORTCUT = 1\n")
execute_process(COMMAND "${MSIBUILD}" "${OUTPUT}" -i "${WORK}/Condition.idt" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "msibuild failed (${result})")
endif()
