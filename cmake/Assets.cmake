# Gathers the third-party assets the application embeds, from the packages that supply them.
# Nothing here is committed to the repository; a missing package stops the configure.

set(PLENVIK_SORA_DIR "/usr/share/fonts/opentype/sora" CACHE PATH "Folder with the Sora font files (Debian: fonts-sora)")
set(PLENVIK_MATERIAL_ICONS_FONT
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
    CACHE FILEPATH "Material Icons font (Debian: fonts-material-design-icons-iconfont)")

# Only the faces the design uses, each given the weight class it really has, under a family name
# of their own (docs/decisions/own-sora-family.md). Each is STYLE:WEIGHT, the weight it is used for.
set(PLENVIK_FONT_FACES "Regular:400" "SemiBold:600" "ExtraBold:800")
set(PLENVIK_FONT_FAMILY "${PLENVIK_PRODUCT_NAME} Sora")
foreach(face IN LISTS PLENVIK_FONT_FACES)
    string(REPLACE ":" ";" face "${face}")
    list(GET face 0 style)
    if(NOT EXISTS "${PLENVIK_SORA_DIR}/Sora-${style}.otf")
        message(FATAL_ERROR "The Sora font file ${PLENVIK_SORA_DIR}/Sora-${style}.otf is missing. "
            "Install Debian's fonts-sora (scripts/setup does) or set PLENVIK_SORA_DIR.")
    endif()
endforeach()
if(NOT EXISTS "${PLENVIK_MATERIAL_ICONS_FONT}")
    message(FATAL_ERROR "The Material Icons font ${PLENVIK_MATERIAL_ICONS_FONT} is missing. "
        "Install Debian's fonts-material-design-icons-iconfont (scripts/setup does) or set PLENVIK_MATERIAL_ICONS_FONT.")
endif()

# Icons Debian lacks come from the npm registry, pinned by assets/package-lock.json: fetched once
# per checkout into a folder that every build folder of it shares, and again only when the lock
# file changes.
set(PLENVIK_NPM_DIR "${PROJECT_SOURCE_DIR}/.cache/npm" CACHE PATH
    "Where the npm packages of assets/package.json are kept (shared by the build folders)")
set(PLENVIK_ICON_SVG_DIR "${PLENVIK_NPM_DIR}/node_modules/@material-design-icons/svg")
include("${CMAKE_CURRENT_LIST_DIR}/NpmPackages.cmake")
plenvik_fetch_npm_packages("${PROJECT_SOURCE_DIR}/assets" "${PLENVIK_NPM_DIR}" "${PLENVIK_ICON_SVG_DIR}")

# The build's Python tools (tools/*.py) run under Debian's own Python, whose fontTools (Debian:
# python3-fonttools) makes the font files: a python3 found earlier on PATH need not have the module.
find_program(PLENVIK_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH
    DOC "A Python 3 with fontTools, which runs the build's tools (Debian: python3-fonttools)")
if(PLENVIK_PYTHON)
    execute_process(COMMAND "${PLENVIK_PYTHON}" -c "import fontTools.subset, fontTools.svgLib"
        RESULT_VARIABLE _fonttools_result OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT PLENVIK_PYTHON OR NOT _fonttools_result EQUAL 0)
    message(FATAL_ERROR "fontTools is needed to make the font files. Install Debian's python3-fonttools "
        "(scripts/setup does) or set PLENVIK_PYTHON to a Python 3 that has it.")
endif()
set(PLENVIK_ICON_FONT_FAMILY "${PLENVIK_PRODUCT_NAME} Icons")

# Adds the rules that write the embedded Sora faces (family PLENVIK_FONT_FAMILY); call it where they are embedded, since
# generated files are only known in the folder that makes them. Sets OUT to their paths.
function(plenvik_add_font_faces OUT)
    set(files "")
    foreach(face IN LISTS PLENVIK_FONT_FACES)
        string(REPLACE ":" ";" face "${face}")
        list(GET face 0 style)
        list(GET face 1 weight)
        set(out "${CMAKE_BINARY_DIR}/assets/fonts/Sora-${style}.otf")
        add_custom_command(OUTPUT "${out}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/assets/fonts"
            COMMAND "${PLENVIK_PYTHON}" "${PROJECT_SOURCE_DIR}/tools/set_font_weight.py"
                "${PLENVIK_SORA_DIR}/Sora-${style}.otf" "${out}" ${weight} "${PLENVIK_FONT_FAMILY}"
            DEPENDS "${PROJECT_SOURCE_DIR}/tools/set_font_weight.py" "${PLENVIK_SORA_DIR}/Sora-${style}.otf"
            COMMENT "Sora ${style} with weight class ${weight}, as ${PLENVIK_FONT_FAMILY}"
            VERBATIM)
        list(APPEND files "${out}")
    endforeach()
    set(${OUT} "${files}" PARENT_SCOPE)
endfunction()

# Adds the rule that writes the icon font (family PLENVIK_ICON_FONT_FAMILY): the Material Icons
# named, each reached by its ligature as in the full font; NAME=FILE.svg takes that icon's outline
# from a Material SVG. Sets OUT to its path.
function(plenvik_add_icon_font OUT)
    set(out "${CMAKE_BINARY_DIR}/assets/fonts/icons.ttf")
    set(artwork "")
    foreach(icon IN LISTS ARGN)
        if(icon MATCHES "=(.+)$")
            list(APPEND artwork "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/assets/fonts"
        COMMAND "${PLENVIK_PYTHON}" "${PROJECT_SOURCE_DIR}/tools/make_icon_font.py"
            "${PLENVIK_MATERIAL_ICONS_FONT}" "${out}" "${PLENVIK_ICON_FONT_FAMILY}" ${ARGN}
        DEPENDS "${PROJECT_SOURCE_DIR}/tools/make_icon_font.py" "${PLENVIK_MATERIAL_ICONS_FONT}" ${artwork}
        COMMENT "The icon font, as ${PLENVIK_ICON_FONT_FAMILY}"
        VERBATIM)
    set(${OUT} "${out}" PARENT_SCOPE)
endfunction()
