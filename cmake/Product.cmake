# Plenvik's product values, each written once here. The Product class for C++ and QML
# (src/app/product.h.in), the icon, the desktop file, the metainfo, the Windows resources and the
# packages are generated from them. Read before project(), which takes the version and summary.

set(PLENVIK_PRODUCT_NAME "Plenvik")
set(PLENVIK_VERSION 1.0.0)
set(PLENVIK_RELEASE_DATE 2026-12-15) # the day PLENVIK_VERSION is released, YYYY-MM-DD
set(PLENVIK_SUMMARY "Entry point to the ${PLENVIK_PRODUCT_NAME} teacher development and education monitoring platform")
set(PLENVIK_DESCRIPTION "Malaka oshirish va ta'lim monitoring platformasi")
# Reverse DNS. Not a build setting: it names the desktop file, the metainfo, the icon, the
# Windows assembly and the single-instance socket and pipe, so it changes with the product only.
set(PLENVIK_APP_ID "uz.plenvik.Plenvik")
# What the program does, in a sentence or two: the metainfo's description and the .deb's
# extended description.
set(PLENVIK_LONG_DESCRIPTION "${PLENVIK_PRODUCT_NAME} opens the platform for teachers' professional development and education monitoring in your web browser, and shows which version you have.")
# The Windows Installer package's UpgradeCode, one for every version: a newer MSI finds an
# installed older one by it and replaces it. Chosen once at random; changing it would leave the
# installed versions side by side.
set(PLENVIK_MSI_UPGRADE_CODE "3DB82334-E42E-4CA4-A059-5294CAA2E08D")

# Colours, #RRGGBB: the brand colour (seed of the colour scheme, primary button, badge glyph), and
# the home screen's page, card, badge and text colours.
set(PLENVIK_BRAND_COLOR "#0B63F6")
set(PLENVIK_PAGE_COLOR "#EEF7FF")
set(PLENVIK_CARD_COLOR "#FFFFFF")
set(PLENVIK_CARD_BORDER_COLOR "#E2ECF7")
set(PLENVIK_BADGE_COLOR "#F8FBFF")
set(PLENVIK_HEADING_COLOR "#17324A")
set(PLENVIK_MUTED_TEXT_COLOR "#6B7F95")

# The icon's sizes: those installed in the hicolor theme, and those the window carries.
set(PLENVIK_ICON_SIZES 16 24 32 48 64 128 256 512)
set(PLENVIK_WINDOW_ICON_SIZES 16 32 48 64 128 256)

# The forms the values must have where they are used. The name is also a folder and file name
# (Program Files, the installer, registry keys), so it keeps to what those allow everywhere.
if(NOT PLENVIK_PRODUCT_NAME MATCHES "^[A-Za-z0-9][A-Za-z0-9 ._-]*$")
    message(FATAL_ERROR "PLENVIK_PRODUCT_NAME=\"${PLENVIK_PRODUCT_NAME}\" must be letters, digits, spaces, '.', '_' and '-'")
endif()
if(NOT PLENVIK_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "PLENVIK_VERSION=\"${PLENVIK_VERSION}\" is not of the form MAJOR.MINOR.PATCH")
endif()
if(NOT PLENVIK_RELEASE_DATE MATCHES "^(20[0-9][0-9])-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])$")
    message(FATAL_ERROR "PLENVIK_RELEASE_DATE=\"${PLENVIK_RELEASE_DATE}\" is not a date of the form YYYY-MM-DD")
endif()
set(PLENVIK_RELEASE_YEAR "${CMAKE_MATCH_1}")
# A reverse-DNS application id: at least two labels of letters, digits and '_', none starting with
# a digit, as freedesktop.org's desktop entry rules ask; 255 characters at most. The same characters
# are safe in file, socket and pipe names. Sets OUT to an explanation, or to "" when ID is valid.
function(plenvik_check_app_id ID OUT)
    set(${OUT} "" PARENT_SCOPE)
    string(LENGTH "${ID}" length)
    if(length GREATER 255)
        set(${OUT} "it is longer than 255 characters" PARENT_SCOPE)
    elseif(NOT ID MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$")
        set(${OUT} "it must be two or more labels of letters, digits and '_', separated by dots, none starting with a digit" PARENT_SCOPE)
    endif()
endfunction()
plenvik_check_app_id("${PLENVIK_APP_ID}" _app_id_error)
if(_app_id_error)
    message(FATAL_ERROR "PLENVIK_APP_ID=\"${PLENVIK_APP_ID}\" is not a valid application id: ${_app_id_error}")
endif()
foreach(colour BRAND PAGE CARD CARD_BORDER BADGE HEADING MUTED_TEXT)
    set(value "${PLENVIK_${colour}_COLOR}")
    if(NOT value MATCHES "^#([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])$")
        message(FATAL_ERROR "PLENVIK_${colour}_COLOR=\"${value}\" is not a colour of the form #RRGGBB")
    endif()
    set(PLENVIK_${colour}_ARGB "0xFF${CMAKE_MATCH_1}")
endforeach()
