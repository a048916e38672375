# What a Debian package documents besides its copyright: a changelog (usr/share/doc/<package>/
# changelog.gz) and a manual page for the command (usr/share/man/man1/plenvik.1.gz), both made at
# build time, from the version and from `plenvik --help` (the version given, the page is named
# after the command rather than the product name --version prints). Linux only.
#
# The manual page needs help2man, a packaging tool: a build without it makes no page, and only
# the .deb, which must have one, refuses to be made.

find_program(PLENVIK_HELP2MAN help2man)
find_program(PLENVIK_GZIP gzip REQUIRED)
set(_docs "${CMAKE_BINARY_DIR}/dist/debian")
file(MAKE_DIRECTORY "${_docs}")

# Dates as Debian writes them, from the release day; the same instant makes the manual page's
# date (help2man reads SOURCE_DATE_EPOCH), so a rebuild gives the same files.
execute_process(COMMAND date -u -R -d "${PLENVIK_RELEASE_DATE} 12:00" OUTPUT_VARIABLE _release_rfc2822
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u +%s -d "${PLENVIK_RELEASE_DATE} 12:00" OUTPUT_VARIABLE _release_epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

file(WRITE "${_docs}/changelog.in"
    "plenvik (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * ${PLENVIK_PRODUCT_NAME} ${PROJECT_VERSION}.\n\n"
    " -- ${PLENVIK_PACKAGE_MAINTAINER}  ${_release_rfc2822}\n")
configure_file("${_docs}/changelog.in" "${_docs}/changelog" COPYONLY)

install(FILES "${_docs}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
add_custom_command(OUTPUT "${_docs}/changelog.gz"
    COMMAND "${PLENVIK_GZIP}" -9nc changelog > changelog.gz
    DEPENDS "${_docs}/changelog"
    WORKING_DIRECTORY "${_docs}"
    COMMENT "Writing the changelog"
    VERBATIM)
set(_debian_docs "${_docs}/changelog.gz")

if(NOT PLENVIK_HELP2MAN)
    message(STATUS "help2man not found: no manual page, and no .deb (scripts/setup installs help2man)")
    file(WRITE "${_docs}/no_manual_page.cmake"
        "message(FATAL_ERROR \"The .deb needs the manual page, made with help2man: install it (scripts/setup does) and configure again.\")\n")
    set(CPACK_PRE_BUILD_SCRIPTS "${_docs}/no_manual_page.cmake")
else()
    # The manual page comes from the program's own --help. A cross build cannot run
    # what it builds, so it asks the same program built for this machine (PLENVIK_HOST_TOOLS_DIR),
    # whose help is the same text.
    if(CMAKE_CROSSCOMPILING)
        set(_help_program "${PLENVIK_HOST_TOOLS_DIR}/plenvik")
        if(NOT EXISTS "${_help_program}")
            message(FATAL_ERROR "The manual page needs plenvik built for this machine: build it natively "
                "(cmake --build <native build> --target plenvik) and set PLENVIK_HOST_TOOLS_DIR to its folder.")
        endif()
        set(_help_depends "${_help_program}")
    else()
        set(_help_program "$<TARGET_FILE:plenvik>")
        set(_help_depends plenvik)
    endif()
    add_custom_command(OUTPUT "${_docs}/plenvik.1.gz"
        COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${_release_epoch} QT_QPA_PLATFORM=offscreen
            "${PLENVIK_HELP2MAN}" --no-info --section=1 "--name=${PROJECT_DESCRIPTION}"
            "--version-string=${PROJECT_VERSION}" "--source=${PLENVIK_PRODUCT_NAME} ${PROJECT_VERSION}"
            --output=plenvik.1 "${_help_program}"
        COMMAND "${PLENVIK_GZIP}" -9nf plenvik.1
        DEPENDS ${_help_depends}
        WORKING_DIRECTORY "${_docs}"
        COMMENT "Writing the manual page"
        VERBATIM)
    list(APPEND _debian_docs "${_docs}/plenvik.1.gz")
    install(FILES "${_docs}/plenvik.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()
add_custom_target(debian_docs ALL DEPENDS ${_debian_docs})
