# Plenvik's product values, each written once here. The C++ values (product_config.h), the QML
# (through the Product singleton), the icon, the desktop file and the metainfo are generated
# from them.

set(PLENVIK_PRODUCT_NAME "Plenvik")
set(PLENVIK_DESCRIPTION "Malaka oshirish va ta'lim monitoring platformasi")
set(PLENVIK_APP_ID "uz.plenvik.Plenvik" CACHE STRING "Reverse-DNS application id (desktop file, metainfo, icon name)")
# What the program does, in a sentence or two: the metainfo's description and the .deb's
# extended description.
set(PLENVIK_LONG_DESCRIPTION "${PLENVIK_PRODUCT_NAME} opens the platform for teachers' professional development and education monitoring in your web browser, and shows which version you have.")
# This version's release day: the metainfo's release and the Debian changelog's entry.
set(PLENVIK_RELEASE_DATE "2026-12-15")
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

# Derived forms: each colour as C++ ARGB (PLENVIK_<colour>_ARGB), the texts as the contents of
# C++ string literals and of XML text.
foreach(colour BRAND PAGE CARD CARD_BORDER BADGE HEADING MUTED_TEXT)
    set(value "${PLENVIK_${colour}_COLOR}")
    if(NOT value MATCHES "^#([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])$")
        message(FATAL_ERROR "PLENVIK_${colour}_COLOR=\"${value}\" is not a colour of the form #RRGGBB")
    endif()
    set(PLENVIK_${colour}_ARGB "0xFF${CMAKE_MATCH_1}")
endforeach()
foreach(text PRODUCT_NAME DESCRIPTION LONG_DESCRIPTION)
    string(REPLACE "\\" "\\\\" escaped "${PLENVIK_${text}}")
    string(REPLACE "\"" "\\\"" escaped "${escaped}")
    set(PLENVIK_${text}_ESCAPED "${escaped}")
    string(REPLACE "&" "&amp;" xml "${PLENVIK_${text}}")
    string(REPLACE "<" "&lt;" xml "${xml}")
    string(REPLACE ">" "&gt;" xml "${xml}")
    set(PLENVIK_${text}_XML "${xml}")
endforeach()
list(JOIN PLENVIK_WINDOW_ICON_SIZES ", " PLENVIK_WINDOW_ICON_SIZES_CXX)
