# Installation, desktop integration and installers: a .deb on Linux, an NSIS installer on Windows.

include(GNUInstallDirs)
if(WIN32)
    # The Windows convention: the executable at the top of its folder in Program Files.
    install(TARGETS plenvik RUNTIME DESTINATION .)
else()
    install(TARGETS plenvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(_dist "${PROJECT_SOURCE_DIR}/dist")
set(_generated "${CMAKE_BINARY_DIR}/dist")

# Icon, manifest and version information of plenvik.exe. Written on every system, so that the
# resource can be checked with a cross compiler too.
set(PLENVIK_WINDOWS_MANIFEST "${_generated}/plenvik.manifest")
configure_file("${_dist}/windows/plenvik.manifest.in" "${PLENVIK_WINDOWS_MANIFEST}" @ONLY)
set(PLENVIK_WINDOWS_RC "${_generated}/plenvik.rc")
configure_file("${_dist}/windows/plenvik.rc.in" "${PLENVIK_WINDOWS_RC}" @ONLY)

if(WIN32)
    set_source_files_properties("${PLENVIK_WINDOWS_RC}" PROPERTIES
        OBJECT_DEPENDS "${PLENVIK_ICON_ICO};${PLENVIK_WINDOWS_MANIFEST}")
    target_sources(plenvik PRIVATE "${PLENVIK_WINDOWS_RC}")
    add_dependencies(plenvik plenvik_icon)

    # Qt's libraries, the platform plugin, the QML modules the application imports and the MinGW
    # runtime, next to the executable: found by walking import tables (cmake/deploy_windows.cmake),
    # since windeployqt does not run on a cross-building host.
    find_program(PLENVIK_OBJDUMP NAMES ${CMAKE_CXX_LIBRARY_ARCHITECTURE}-objdump x86_64-w64-mingw32-objdump objdump REQUIRED)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libstdc++-6.dll
        OUTPUT_VARIABLE _libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libwinpthread-1.dll
        OUTPUT_VARIABLE _winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
    cmake_path(GET _libstdcxx PARENT_PATH _gcc_runtime_dir)
    cmake_path(GET _winpthread PARENT_PATH _pthread_dir)
    set(PLENVIK_MINGW_RUNTIME_DIRS "${_gcc_runtime_dir};${_pthread_dir};/usr/x86_64-w64-mingw32/lib" CACHE STRING
        "Folders with the MinGW runtime DLLs that plenvik.exe and Qt import")
    install(CODE "
        set(BUNDLE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
        set(QT_PREFIX \"${QT6_INSTALL_PREFIX}\")
        set(RUNTIME_DIRS \"${PLENVIK_MINGW_RUNTIME_DIRS}\")
        set(OBJDUMP \"${PLENVIK_OBJDUMP}\")
        set(STRIP \"${CMAKE_STRIP}\")
        set(IMPORT_SCANNER \"$<TARGET_FILE:Qt6::qmlimportscanner>\")
        set(QML_SOURCES \"${PROJECT_SOURCE_DIR}/src\")
        set(QML_BUILD_DIR \"${CMAKE_BINARY_DIR}/qml\")
        include(\"${PROJECT_SOURCE_DIR}/cmake/deploy_windows.cmake\")")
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

set(PLENVIK_PACKAGE_MAINTAINER "${PLENVIK_PRODUCT_NAME} <support@plenvik.uz>" CACHE STRING "Maintainer named in the packages")

# Variables reach the generators as written here (NSIS commands carry backslashes and $).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME plenvik)
set(CPACK_PACKAGE_VENDOR "${PLENVIK_PRODUCT_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PLENVIK_PLATFORM_URL}")
set(CPACK_PACKAGE_CONTACT "${PLENVIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${PLENVIK_PRODUCT_NAME}")
set(CPACK_PACKAGE_EXECUTABLES plenvik "${PLENVIK_PRODUCT_NAME}") # the Start-menu entry
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR NSIS)
    set(CPACK_PACKAGE_FILE_NAME "${PLENVIK_PRODUCT_NAME}-${PROJECT_VERSION}-win64")
    # One key for every version, so that installing a newer or the same version finds and
    # removes the one installed before.
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${PLENVIK_PRODUCT_NAME}")
    # A 64-bit installer: it writes the 64-bit registry view and runs where 32-bit support is absent.
    set(CPACK_NSIS_DEFINES "Target amd64-unicode")
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    set(CPACK_NSIS_PACKAGE_NAME "${PLENVIK_PRODUCT_NAME}")
    set(CPACK_NSIS_DISPLAY_NAME "${PLENVIK_PRODUCT_NAME}")
    set(CPACK_NSIS_MUI_ICON "${PLENVIK_ICON_ICO}")
    set(CPACK_NSIS_MUI_UNIICON "${PLENVIK_ICON_ICO}")
    set(CPACK_NSIS_INSTALLED_ICON_NAME "plenvik.exe")
    set(CPACK_NSIS_URL_INFO_ABOUT "${PLENVIK_PLATFORM_URL}")
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    set(CPACK_NSIS_MUI_FINISHPAGE_RUN plenvik.exe)
    # Add/Remove Programs shows the size; section 0 holds every installed file (in KiB).
    set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
        SectionGetSize 0 $0
        WriteRegDWORD SHCTX 'Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${PLENVIK_PRODUCT_NAME}' 'EstimatedSize' $0")
    # CPack removes Software\<vendor>\<product> but leaves the empty vendor key behind.
    set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
        DeleteRegKey SHCTX 'Software\\${PLENVIK_PRODUCT_NAME}\\${PLENVIK_PRODUCT_NAME}'
        DeleteRegKey /ifempty SHCTX 'Software\\${PLENVIK_PRODUCT_NAME}'")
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
