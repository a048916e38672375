# Plenvik's product values, each written once here. The C++ values (product_config.h), the QML
# (through the Product singleton), the icon, the desktop file and the metainfo are generated
# from them.

set(PLENVIK_PRODUCT_NAME "Plenvik")
set(PLENVIK_DESCRIPTION "Malaka oshirish va ta'lim monitoring platformasi")
set(PLENVIK_APP_ID "uz.plenvik.Plenvik" CACHE STRING "Reverse-DNS application id (desktop file, metainfo, icon name)")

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
foreach(text PRODUCT_NAME DESCRIPTION)
    string(REPLACE "\\" "\\\\" escaped "${PLENVIK_${text}}")
    string(REPLACE "\"" "\\\"" escaped "${escaped}")
    set(PLENVIK_${text}_ESCAPED "${escaped}")
    string(REPLACE "&" "&amp;" xml "${PLENVIK_${text}}")
    string(REPLACE "<" "&lt;" xml "${xml}")
    string(REPLACE ">" "&gt;" xml "${xml}")
    set(PLENVIK_${text}_XML "${xml}")
endforeach()
list(JOIN PLENVIK_WINDOW_ICON_SIZES ", " PLENVIK_WINDOW_ICON_SIZES_CXX)
