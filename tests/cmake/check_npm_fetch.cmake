# The npm fetch (cmake/NpmPackages.cmake) in a folder of its own, against fake_npm.sh: a chain of
# configures, each after a change to the lock file or to the npm folder, and how often each makes
# npm fetch. A configure is a cmake process of its own (FETCH set), as a failed fetch ends it.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P check_npm_fetch.cmake
cmake_minimum_required(VERSION 3.25) # empty fields in the table below count

set(assets "${WORK_DIR}/assets")
set(npm_dir "${WORK_DIR}/npm")
set(package_dir "${npm_dir}/node_modules/@fixture/icons")
if(DEFINED FETCH)
    include("${SOURCE_DIR}/cmake/NpmPackages.cmake")
    plenvik_fetch_npm_packages("${assets}" "${npm_dir}" "${package_dir}")
    return()
endif()

# The assets' package files, pinning @fixture/icons at VERSION, in npm's own layout.
function(write_lock version)
    file(WRITE "${assets}/package.json"
        "{\n  \"name\": \"fixture\",\n  \"dependencies\": {\n    \"@fixture/icons\": \"${version}\"\n  }\n}\n")
    file(WRITE "${assets}/package-lock.json" "{
  \"name\": \"fixture\",
  \"lockfileVersion\": 3,
  \"requires\": true,
  \"packages\": {
    \"\": {
      \"name\": \"fixture\",
      \"dependencies\": {
        \"@fixture/icons\": \"${version}\"
      }
    },
    \"node_modules/@fixture/icons\": {
      \"version\": \"${version}\",
      \"license\": \"Apache-2.0\"
    }
  }
}
")
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${assets}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/fake_npm.sh" DESTINATION "${WORK_DIR}/bin"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(RENAME "${WORK_DIR}/bin/fake_npm.sh" "${WORK_DIR}/bin/npm")
set(log "${WORK_DIR}/npm-calls")
file(TOUCH "${log}")
write_lock(1.0.0)

# what the step checks | changes before the configure | fetches it makes | error it stops with
# Changes, separated by commas: version=V a lock (and package.json) pinning V; rewrite the same
# lock written anew; no-package the package's folder removed; no-copy the npm folder's copy of the
# lock removed; npm-fails npm refuses.
set(steps
    "the first configure fetches||1|"
    "the same lock again fetches nothing||0|"
    "the same lock written anew (a checkout, a copy) fetches nothing|rewrite|0|"
    "a lock of other content fetches again|version=1.1.0|1|"
    "that lock again fetches nothing||0|"
    "a removed package folder fetches again|no-package|1|"
    "a removed copy of the lock fetches again|no-copy|1|"
    "a failed fetch stops the configure with npm's code|version=1.2.0,npm-fails|1|npm could not fetch @fixture/icons@1\\.2\\.0 from its registry \\(EUSAGE"
    "the configure after a failed fetch fetches again||1|"
    "and the one after it nothing||0|")

set(calls_before 0)
foreach(step IN LISTS steps)
    string(REPLACE "|" ";" step "${step}")
    list(GET step 0 what)
    list(GET step 1 changes)
    list(GET step 2 fetches)
    list(GET step 3 error)
    string(REPLACE "," ";" changes "${changes}")
    set(fail_env "")
    foreach(change IN LISTS changes)
        if(change MATCHES "^version=(.+)$")
            write_lock(${CMAKE_MATCH_1})
        elseif(change STREQUAL "rewrite")
            file(READ "${assets}/package-lock.json" lock)
            execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1) # a time stamp of its own
            file(WRITE "${assets}/package-lock.json" "${lock}")
        elseif(change STREQUAL "no-package")
            file(REMOVE_RECURSE "${package_dir}")
        elseif(change STREQUAL "no-copy")
            file(REMOVE "${npm_dir}/package-lock.json")
        elseif(change STREQUAL "npm-fails")
            set(fail_env "FAKE_NPM_FAIL=1")
        else()
            message(FATAL_ERROR "Unknown change ${change}")
        endif()
    endforeach()

    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "FAKE_NPM_LOG=${log}" ${fail_env}
            ${CMAKE_COMMAND} -DFETCH=1 "-DWORK_DIR=${WORK_DIR}" "-DSOURCE_DIR=${SOURCE_DIR}"
                "-DPLENVIK_NPM=${WORK_DIR}/bin/npm" -P "${CMAKE_CURRENT_LIST_FILE}"
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \n]+" " " err "${err}") # CMake wraps its messages

    # npm's calls in this step: each a clean install in the npm folder, of the lock it has now.
    file(STRINGS "${log}" calls)
    list(LENGTH calls calls_now)
    math(EXPR made "${calls_now} - ${calls_before}")
    if(NOT made EQUAL fetches)
        message(SEND_ERROR "${what}: npm ran ${made} times, not ${fetches}")
    endif()
    file(SHA256 "${assets}/package-lock.json" lock_sum)
    if(made GREATER 0)
        math(EXPR last "${calls_now} - 1")
        foreach(i RANGE ${calls_before} ${last})
            list(GET calls ${i} call)
            string(REPLACE "|" ";" call "${call}")
            list(GET call 0 folder)
            list(GET call 1 arguments)
            list(GET call 2 seen_sum)
            if(NOT folder STREQUAL npm_dir)
                message(SEND_ERROR "${what}: npm ran in ${folder}, not in ${npm_dir}")
            endif()
            if(NOT arguments MATCHES "^ci " OR NOT arguments MATCHES " --ignore-scripts( |$)")
                message(SEND_ERROR "${what}: npm ran as \"npm ${arguments}\", not as a clean install without scripts")
            endif()
            if(NOT seen_sum STREQUAL lock_sum)
                message(SEND_ERROR "${what}: npm found another lock file than the assets' in ${npm_dir}")
            endif()
        endforeach()
    endif()
    set(calls_before ${calls_now})

    if(error)
        if(result EQUAL 0)
            message(SEND_ERROR "${what}: the configure went through")
        elseif(NOT err MATCHES "${error}")
            message(SEND_ERROR "${what}: the configure stopped without saying why:\n${err}")
        endif()
    elseif(NOT result EQUAL 0)
        message(SEND_ERROR "${what}: the configure failed:\n${err}")
    elseif(NOT EXISTS "${package_dir}/package.json")
        message(SEND_ERROR "${what}: the configure went through without the package")
    elseif(NOT EXISTS "${npm_dir}/package-lock.json")
        message(SEND_ERROR "${what}: the npm folder keeps no copy of the lock fetched")
    else()
        file(READ "${npm_dir}/package-lock.json" kept)
        file(READ "${assets}/package-lock.json" lock)
        if(NOT kept STREQUAL lock)
            message(SEND_ERROR "${what}: the npm folder keeps another lock than the one fetched")
        endif()
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
