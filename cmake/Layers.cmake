# Each library exposes its own headers only: its include root in the build tree holds one link,
# to its own folder, so that an include across the layers is not found (the kit and the
# operating-system layer never include the app, the operating-system layer never the kit, and
# neither reaches the tests).

# plenvik_expose_headers(<target>): headers as "<folder>/<file>.h", <folder> being the name of
# the target's source folder.
function(plenvik_expose_headers target)
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(root "${CMAKE_BINARY_DIR}/include/${folder}")
    if(NOT IS_SYMLINK "${root}/${folder}")
        file(MAKE_DIRECTORY "${root}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" RESULT failed SYMBOLIC)
        if(failed)
            # Windows without the right to make links: the whole source folder, unchecked.
            message(STATUS "No link for ${target}'s headers (${failed}); the layers are not checked by the build")
            target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/..")
            return()
        endif()
    endif()
    target_include_directories(${target} PUBLIC "${root}")
endfunction()
