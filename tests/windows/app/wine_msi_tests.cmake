# The MSI under Wine, in a prefix of its own: what the package declares, a silent install (files,
# shortcut, uninstall entry), the bundle check, a start from the shortcut, a newer version over it
# (packed again from the same bundle) and a silent removal.
set(msi "${PLENVIK_WINDOWS_BUILD_DIR}/${PLENVIK_PRODUCT_NAME}-${PROJECT_VERSION}-win64.msi")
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
set(windows_app "${PLENVIK_WINDOWS_BUILD_DIR}/app")
plenvik_wine_steps(windows_msi DRIVER "${msi_driver}" WORK "${msi_work}" SETUP $<TARGET_FILE:plenvik>
    STEPS ${msi_steps}
    # What the package declares is read from the file; the rest works on the installed package.
    NEEDS "*:install"
    LABEL windows-app TIMEOUT 300
    ENVIRONMENT "PLENVIK_URL=${PLENVIK_PLATFORM_URL}" "PLENVIK_MSI_BUNDLE=${PLENVIK_WINDOWS_BUILD_DIR}/bundle"
        "PLENVIK_PLACE_WINDOW=${place_window_exe}"
        "PLENVIK_WXS=${windows_app}/dist/plenvik.wxs" "PLENVIK_ICON=${windows_app}/assets/icon/plenvik.ico"
        "PLENVIK_BUILD_MSI=${PROJECT_SOURCE_DIR}/cmake/build_msi.cmake")
