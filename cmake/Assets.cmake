# Gathers the third-party assets the application embeds, from the packages that supply them.
# Nothing here is committed to the repository; a missing package stops the configure.

set(PLENVIK_SORA_DIR "/usr/share/fonts/opentype/sora" CACHE PATH "Folder with the Sora font files (Debian: fonts-sora)")
set(PLENVIK_MATERIAL_ICONS_FONT
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
    CACHE FILEPATH "Material Icons font (Debian: fonts-material-design-icons-iconfont)")

# Only the faces the design uses, each given the weight class it really has, under a family name
# of their own: where Sora is installed system-wide too, its faces (with the wrong weight
# classes) would otherwise join the family and win the match.
set(_sora_faces "Regular:400" "SemiBold:600" "ExtraBold:800")
set(PLENVIK_FONT_FAMILY "${PLENVIK_PRODUCT_NAME} Sora")
foreach(face IN LISTS _sora_faces)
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

# Icons Debian lacks come from the npm registry, pinned by assets/package-lock.json.
set(PLENVIK_NPM_DIR "${CMAKE_BINARY_DIR}/npm")
set(PLENVIK_ICON_SVG_DIR "${PLENVIK_NPM_DIR}/node_modules/@material-design-icons/svg")
if(NOT EXISTS "${PLENVIK_ICON_SVG_DIR}/package.json"
        OR "${PROJECT_SOURCE_DIR}/assets/package-lock.json" IS_NEWER_THAN "${PLENVIK_ICON_SVG_DIR}/package.json")
    find_program(PLENVIK_NPM npm)
    if(NOT PLENVIK_NPM)
        message(FATAL_ERROR "npm is needed once to fetch the Material icon artwork (assets/package.json). "
            "Install Debian's npm (scripts/setup does).")
    endif()
    file(COPY "${PROJECT_SOURCE_DIR}/assets/package.json" "${PROJECT_SOURCE_DIR}/assets/package-lock.json"
        DESTINATION "${PLENVIK_NPM_DIR}")
    execute_process(COMMAND "${PLENVIK_NPM}" ci --no-audit --no-fund --ignore-scripts --loglevel=error
        WORKING_DIRECTORY "${PLENVIK_NPM_DIR}" RESULT_VARIABLE _npm_result)
    if(NOT _npm_result EQUAL 0 OR NOT EXISTS "${PLENVIK_ICON_SVG_DIR}/package.json")
        message(FATAL_ERROR "npm ci in ${PLENVIK_NPM_DIR} failed; the icon artwork is missing.")
    endif()
endif()

plenvik_add_host_tool(set_font_weight "${PROJECT_SOURCE_DIR}/tools/set_font_weight.cpp")

# Adds the rules that write the embedded Sora faces (family PLENVIK_FONT_FAMILY); call it where they are embedded, since
# generated files are only known in the folder that makes them. Sets OUT to their paths.
function(plenvik_add_font_faces OUT)
    set(files "")
    foreach(face IN LISTS _sora_faces)
        string(REPLACE ":" ";" face "${face}")
        list(GET face 0 style)
        list(GET face 1 weight)
        set(out "${CMAKE_BINARY_DIR}/assets/fonts/Sora-${style}.otf")
        add_custom_command(OUTPUT "${out}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/assets/fonts"
            COMMAND set_font_weight "${PLENVIK_SORA_DIR}/Sora-${style}.otf" "${out}" ${weight} "${PLENVIK_FONT_FAMILY}"
            DEPENDS set_font_weight "${PLENVIK_SORA_DIR}/Sora-${style}.otf"
            COMMENT "Sora ${style} with weight class ${weight}, as ${PLENVIK_FONT_FAMILY}"
            VERBATIM)
        list(APPEND files "${out}")
    endforeach()
    set(${OUT} "${files}" PARENT_SCOPE)
endfunction()
