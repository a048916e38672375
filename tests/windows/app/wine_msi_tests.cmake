# The MSI under Wine, in a prefix of its own: what the package declares, a silent install (files,
# shortcut, uninstall entry), the bundle check, a start from the shortcut, a newer version over it
# (packed again from the same bundle) and a silent removal.
set(msi "${PLENVIK_WINDOWS_BUILD_DIR}/Plenvik-${PROJECT_VERSION}-win64.msi")
if(NOT EXISTS "${msi}")
    message(STATUS "MSI tests skipped: no ${msi} (scripts/build-windows makes it)")
    return()
endif()
set(msi_driver "${CMAKE_CURRENT_SOURCE_DIR}/wine_msi_test.sh")
set(msi_work "${CMAKE_CURRENT_BINARY_DIR}/wine-msi")
set(msi_steps
    "package|${msi}|${PLENVIK_MSI_UPGRADE_CODE}"
    "install|${msi}"
    "bundle|${PLENVIK_MINGW_OBJDUMP}|${windows_index}"
    "window"
    "upgrade|${msi}|${msi_work}/upgrade"
    "uninstall")
add_test(NAME windows_msi_setup COMMAND "${msi_driver}" setup "${msi_work}" $<TARGET_FILE:plenvik>)
add_test(NAME windows_msi_cleanup COMMAND "${msi_driver}" cleanup "${msi_work}")
set_tests_properties(windows_msi_setup PROPERTIES FIXTURES_SETUP wine_msi)
set_tests_properties(windows_msi_cleanup PROPERTIES FIXTURES_CLEANUP wine_msi)
set(msi_tests windows_msi_setup windows_msi_cleanup)
set(previous "")
foreach(step IN LISTS msi_steps)
    string(REPLACE "|" ";" args "${step}")
    list(POP_FRONT args name)
    # The bundle check is the NSIS tests' own step, on the folder the MSI installed.
    set(driver_of_step "${msi_driver}")
    if(name STREQUAL "bundle")
        set(driver_of_step "${driver}")
    endif()
    add_test(NAME windows_msi_${name} COMMAND "${driver_of_step}" ${name} "${msi_work}" ${args})
    set_tests_properties(windows_msi_${name} PROPERTIES FIXTURES_REQUIRED wine_msi DEPENDS "${previous}")
    set(previous windows_msi_${name})
    list(APPEND msi_tests windows_msi_${name})
endforeach()
set(windows_app "${PLENVIK_WINDOWS_BUILD_DIR}/app")
set_tests_properties(${msi_tests} PROPERTIES LABELS windows-app TIMEOUT 300
    ENVIRONMENT "PLENVIK_WINE64=${PLENVIK_WINE64};PLENVIK_VERSION=${PROJECT_VERSION};PLENVIK_URL=${PLENVIK_PLATFORM_URL};PLENVIK_MSI_BUNDLE=${PLENVIK_WINDOWS_BUILD_DIR}/bundle;PLENVIK_WXS=${windows_app}/dist/plenvik.wxs;PLENVIK_ICON=${windows_app}/assets/icon/plenvik.ico;PLENVIK_BUILD_MSI=${PROJECT_SOURCE_DIR}/cmake/build_msi.cmake")
