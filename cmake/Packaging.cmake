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
    # runtime, next to the executable: found by walking import tables (cmake/deploy_windows.cmake;
    # docs/decisions/bundle-from-import-tables.md).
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
if(NOT WIN32)
    include("${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake")
endif()

# Variables reach the generator as written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME plenvik)
set(CPACK_PACKAGE_VENDOR "${PLENVIK_PRODUCT_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PLENVIK_PLATFORM_URL}")
set(CPACK_PACKAGE_CONTACT "${PLENVIK_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # The installer is an NSIS script of its own (per user or per machine, signed when a
    # certificate is given), which scripts/build-windows runs on the installed bundle.
    set(PLENVIK_SIGN_SCRIPT "${PROJECT_SOURCE_DIR}/scripts/sign-windows")
    set(PLENVIK_INSTALLER_LISTS_SCRIPT "${PROJECT_SOURCE_DIR}/cmake/installer_file_lists.cmake")
    # The licence page's text control wraps lines itself: LICENSE's paragraphs, each as one line.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
    file(READ "${PROJECT_SOURCE_DIR}/LICENSE" _license)
    string(REPLACE "\r" "" _license "${_license}")
    string(REGEX REPLACE "\n\n+" "\r" _license "${_license}")
    string(REGEX REPLACE "[ \t]*\n[ \t]*" " " _license "${_license}")
    string(STRIP "${_license}" _license)
    string(REPLACE "\r" "\r\n\r\n" _license "${_license}")
    set(PLENVIK_LICENSE_TEXT "${_generated}/license.txt")
    file(WRITE "${PLENVIK_LICENSE_TEXT}" "${_license}\r\n")
    # Our own Uzbek language files (docs/decisions/own-uzbek-installer-texts.md); Russian and
    # English are the nsis package's.
    set(PLENVIK_NSIS_LANGUAGES "${_dist}/windows/lang")
    plenvik_escape(NSIS PLENVIK_LEGAL_LINE_NSIS "${PLENVIK_LEGAL_LINE}")
    configure_file("${_dist}/windows/installer.nsi.in" "${_generated}/installer.nsi" @ONLY)
    set(PLENVIK_WINDOWS_PACKAGE_NAME "${PLENVIK_PRODUCT_NAME}-${PROJECT_VERSION}-win64") # the .exe and the .msi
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
    # The extended description, under the summary line, in lines that fit 80 columns (Debian's
    # tools show it as written).
    string(REGEX REPLACE "[ \t\n]+" ";" _words "${PLENVIK_LONG_DESCRIPTION}")
    set(_line "")
    set(_lines "")
    foreach(word IN LISTS _words)
        string(LENGTH "${_line} ${word}" _length)
        if(_line AND _length GREATER 79)
            string(APPEND _lines "${_line}\n")
            set(_line "${word}")
        elseif(_line)
            string(APPEND _line " ${word}")
        else()
            set(_line "${word}")
        endif()
    endforeach()
    set(CPACK_PACKAGE_DESCRIPTION "${_lines}${_line}")
    include(CPack)
endif()

if(WIN32)
    # The MSI (scripts/build-windows builds the target msi): the bundle the NSIS installer carries,
    # plenvik.exe signed in it when a certificate is given, packed with wixl (cmake/build_msi.cmake).
    find_program(PLENVIK_WIXL wixl REQUIRED)
    find_program(PLENVIK_WIXL_HEAT wixl-heat REQUIRED)
    plenvik_escape(XML PLENVIK_VENDOR_XML "${CPACK_PACKAGE_VENDOR}")
    plenvik_escape(XML PLENVIK_SUMMARY_XML "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
    # The desktop shortcut's component, the same in every version (a component's GUID names it
    # for Windows Installer across upgrades). Chosen once at random.
    set(PLENVIK_MSI_DESKTOP_GUID "4FED8AC8-E8DD-4721-A206-208FF4D36026")
    set(PLENVIK_WXS "${_generated}/plenvik.wxs")
    configure_file("${_dist}/windows/plenvik.wxs.in" "${PLENVIK_WXS}" @ONLY)
    set(PLENVIK_MSI_DIR "${CMAKE_BINARY_DIR}" CACHE PATH "Folder the target msi writes the MSI into")
    set(PLENVIK_MSI_BUNDLE "${CMAKE_BINARY_DIR}/bundle" CACHE PATH
        "The installed bundle the target msi packs (scripts/build-windows installs and signs it)")
    add_custom_target(msi
        COMMAND "${CMAKE_COMMAND}" "-DWXS=${PLENVIK_WXS}" "-DBUNDLE=${PLENVIK_MSI_BUNDLE}"
            "-DVERSION=${PROJECT_VERSION}" "-DICON=${PLENVIK_ICON_ICO}" "-DWORK=${CMAKE_BINARY_DIR}/msi"
            "-DOUTPUT=${PLENVIK_MSI_DIR}/${PLENVIK_WINDOWS_PACKAGE_NAME}.msi"
            "-DWIXL=${PLENVIK_WIXL}" "-DWIXL_HEAT=${PLENVIK_WIXL_HEAT}"
            -P "${PROJECT_SOURCE_DIR}/cmake/build_msi.cmake"
        COMMENT "Packing ${PLENVIK_WINDOWS_PACKAGE_NAME}.msi"
        VERBATIM)
endif()
