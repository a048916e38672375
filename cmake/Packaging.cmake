# Installation, desktop integration and installers: a .deb on Linux, an NSIS installer on Windows.

include(GNUInstallDirs)
install(TARGETS plenvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(_dist "${PROJECT_SOURCE_DIR}/dist")
set(_generated "${CMAKE_BINARY_DIR}/dist")

# Icon and version information of plenvik.exe. RC strings escape backslashes and double their
# quotes. Written on every system, so that the resource can be checked with a cross compiler too.
string(REPLACE "\\" "\\\\" PLENVIK_LEGAL_LINE_RC "${PLENVIK_LEGAL_LINE}")
string(REPLACE "\"" "\"\"" PLENVIK_LEGAL_LINE_RC "${PLENVIK_LEGAL_LINE_RC}")
set(PLENVIK_WINDOWS_RC "${_generated}/plenvik.rc")
configure_file("${_dist}/windows/plenvik.rc.in" "${PLENVIK_WINDOWS_RC}" @ONLY)

if(WIN32)
    set_source_files_properties("${PLENVIK_WINDOWS_RC}" PROPERTIES OBJECT_DEPENDS "${PLENVIK_ICON_ICO}")
    target_sources(plenvik PRIVATE "${PLENVIK_WINDOWS_RC}")
    add_dependencies(plenvik plenvik_icon)

    # Qt's libraries, plugins and the QML modules the application imports, next to the executable.
    if(COMMAND qt_generate_deploy_qml_app_script)
        qt_generate_deploy_qml_app_script(TARGET plenvik OUTPUT_SCRIPT _deploy_script NO_TRANSLATIONS)
        install(SCRIPT "${_deploy_script}")
    else()
        # Qt 6.4's deploy script leaves out QML imports; windeployqt finds them in our QML files.
        find_program(PLENVIK_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
        install(CODE "
            execute_process(COMMAND \"${PLENVIK_WINDEPLOYQT}\" --qmldir \"${PROJECT_SOURCE_DIR}/src\"
                --no-translations --compiler-runtime \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/plenvik.exe\"
                COMMAND_ERROR_IS_FATAL ANY)")
    endif()
else()
    # Menu entry, icon theme and software-centre metadata, all under the application id.
    configure_file("${_dist}/linux/app.desktop.in" "${_generated}/${PLENVIK_APP_ID}.desktop" @ONLY)
    configure_file("${_dist}/linux/app.metainfo.xml.in" "${_generated}/${PLENVIK_APP_ID}.metainfo.xml" @ONLY)
    install(FILES "${_generated}/${PLENVIK_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    install(FILES "${_generated}/${PLENVIK_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
    foreach(size IN LISTS PLENVIK_ICON_SIZES)
        install(FILES "${PLENVIK_ICON_PNG_DIR}/${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME "${PLENVIK_APP_ID}.png")
    endforeach()
    install(FILES "${PLENVIK_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME copyright)
endif()

set(PLENVIK_PACKAGE_MAINTAINER "Plenvik <support@plenvik.uz>" CACHE STRING "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME plenvik)
set(CPACK_PACKAGE_VENDOR Plenvik)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PLENVIK_PLATFORM_URL}")
set(CPACK_PACKAGE_CONTACT "${PLENVIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Plenvik)
set(CPACK_PACKAGE_EXECUTABLES plenvik Plenvik) # the Start-menu entry
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR NSIS)
    set(CPACK_NSIS_PACKAGE_NAME Plenvik)
    set(CPACK_NSIS_DISPLAY_NAME Plenvik)
    set(CPACK_NSIS_MUI_ICON "${PLENVIK_ICON_ICO}")
    set(CPACK_NSIS_MUI_UNIICON "${PLENVIK_ICON_ICO}")
    set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\\\plenvik.exe")
    set(CPACK_NSIS_URL_INFO_ABOUT "${PLENVIK_PLATFORM_URL}")
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    set(CPACK_NSIS_MUI_FINISHPAGE_RUN plenvik.exe)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION education)
    # Shared libraries are found by dpkg-shlibdeps; the QML modules are loaded at run time, so
    # no library scan can see them.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-templates, qml6-module-qtquick-window")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
endif()
include(CPack)
