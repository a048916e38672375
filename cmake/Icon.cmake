# The application icon, drawn from the home card's badge with the real school glyph, rendered at
# build time into PNGs (window icon, hicolor theme) and a Windows .ico.


file(READ "${PLENVIK_ICON_SVG_DIR}/outlined/school.svg" _glyph_svg)
if(NOT _glyph_svg MATCHES " d=\"([^\"]+)\"")
    message(FATAL_ERROR "No path found in ${PLENVIK_ICON_SVG_DIR}/outlined/school.svg")
endif()
set(PLENVIK_ICON_GLYPH_PATH "${CMAKE_MATCH_1}")
set(PLENVIK_ICON_SVG "${CMAKE_BINARY_DIR}/assets/icon/${PLENVIK_APP_ID}.svg")
configure_file("${PROJECT_SOURCE_DIR}/assets/icon/plenvik.svg.in" "${PLENVIK_ICON_SVG}" @ONLY)

plenvik_add_host_tool(render_icon "${PROJECT_SOURCE_DIR}/tools/render_icon.cpp")
if(NOT CMAKE_CROSSCOMPILING)
    target_link_libraries(render_icon PRIVATE Qt6::Gui Qt6::Svg)
endif()

set(PLENVIK_ICON_PNG_DIR "${CMAKE_BINARY_DIR}/assets/icon")
set(PLENVIK_ICON_ICO "${PLENVIK_ICON_PNG_DIR}/plenvik.ico")
set(_icon_outputs "${PLENVIK_ICON_ICO}")
foreach(size IN LISTS PLENVIK_ICON_SIZES)
    list(APPEND _icon_outputs "${PLENVIK_ICON_PNG_DIR}/${size}.png")
endforeach()
add_custom_command(OUTPUT ${_icon_outputs}
    COMMAND render_icon "${PLENVIK_ICON_SVG}" "${PLENVIK_ICON_PNG_DIR}" "${PLENVIK_ICON_ICO}" ${PLENVIK_ICON_SIZES}
    DEPENDS render_icon "${PLENVIK_ICON_SVG}"
    COMMENT "Rendering the application icon"
    VERBATIM)
add_custom_target(plenvik_icon DEPENDS ${_icon_outputs})
