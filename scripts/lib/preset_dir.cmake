# Prints the build folder of a configure preset of CMakePresets.json, relative to the checkout, for
# the shell scripts that use what a build made there:
#   cmake -DPRESET=run -P scripts/lib/preset_dir.cmake
# Each configure preset names its folder itself (binaryDir, from ${sourceDir}).
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
file(READ "${source_dir}/CMakePresets.json" presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${presets}" configurePresets ${i} name)
    if(name STREQUAL PRESET)
        string(JSON dir GET "${presets}" configurePresets ${i} binaryDir)
        string(REPLACE "\${sourceDir}/" "" dir "${dir}")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${dir}")
        return()
    endif()
endforeach()
message(FATAL_ERROR "CMakePresets.json has no configure preset named '${PRESET}'")
