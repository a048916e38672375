# Tools that run during the build. A cross build cannot run what it compiles, so it takes them from
# a native build of this project (scripts/build-windows makes one) in PLENVIK_HOST_TOOLS_DIR.

set(PLENVIK_HOST_TOOLS_DIR "" CACHE PATH "Cross builds: folder with this project's build tools built for the build machine")

function(plenvik_add_host_tool name source)
    if(NOT CMAKE_CROSSCOMPILING)
        add_executable(${name} "${source}")
        return()
    endif()
    if(NOT EXISTS "${PLENVIK_HOST_TOOLS_DIR}/${name}")
        message(FATAL_ERROR "Cross-compiling needs ${name} built for this machine: build it natively "
            "(cmake --build <native build> --target ${name}) and set PLENVIK_HOST_TOOLS_DIR to its folder.")
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${PLENVIK_HOST_TOOLS_DIR}/${name}")
endfunction()
