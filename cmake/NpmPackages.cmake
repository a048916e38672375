# Fetches the npm packages of ASSETS_DIR/package.json, pinned by its package-lock.json, into NPM_DIR
# (npm ci there): once, and again only when that lock file's content differs from the copy kept in
# NPM_DIR, or when PACKAGE_DIR (one package the fetch writes) has no package.json. The content
# decides, not the folder's existence or a time stamp: a new lock file must bring new artwork.
#   plenvik_fetch_npm_packages(ASSETS_DIR NPM_DIR PACKAGE_DIR)
function(plenvik_fetch_npm_packages assets_dir npm_dir package_dir)
    file(MAKE_DIRECTORY "${npm_dir}")
    # Two configures at once (scripts/test builds several folders) must not fetch into it together.
    file(LOCK "${npm_dir}" DIRECTORY GUARD FUNCTION TIMEOUT 600)
    file(READ "${assets_dir}/package-lock.json" _npm_lock)
    set(_npm_fetched_lock "")
    if(EXISTS "${npm_dir}/package-lock.json" AND EXISTS "${package_dir}/package.json")
        file(READ "${npm_dir}/package-lock.json" _npm_fetched_lock)
    endif()
    if(NOT _npm_fetched_lock STREQUAL _npm_lock)
        file(READ "${assets_dir}/package.json" _npm_package)
        string(JSON _npm_wanted GET "${_npm_package}" dependencies)
        string(REGEX REPLACE "[{}\" \n]" "" _npm_wanted "${_npm_wanted}")
        string(REPLACE ":" "@" _npm_wanted "${_npm_wanted}")
        find_program(PLENVIK_NPM npm)
        if(NOT PLENVIK_NPM)
            message(FATAL_ERROR "npm is needed once per checkout to fetch ${_npm_wanted} (assets/package.json). "
                "Install Debian's npm (scripts/setup does).")
        endif()
        file(REMOVE "${npm_dir}/package-lock.json")
        file(COPY "${assets_dir}/package.json" DESTINATION "${npm_dir}")
        file(WRITE "${npm_dir}/package-lock.json" "${_npm_lock}")
        message(STATUS "Fetching ${_npm_wanted} from the npm registry into ${npm_dir}")
        execute_process(COMMAND "${PLENVIK_NPM}" ci --no-audit --no-fund --ignore-scripts --loglevel=error
            WORKING_DIRECTORY "${npm_dir}" RESULT_VARIABLE _npm_result OUTPUT_QUIET ERROR_VARIABLE _npm_error)
        if(NOT _npm_result EQUAL 0 OR NOT EXISTS "${package_dir}/package.json")
            file(REMOVE "${npm_dir}/package-lock.json") # so the next configure tries again
            file(WRITE "${npm_dir}/npm-error.log" "${_npm_error}")
            # npm 9 (Debian's) writes "npm ERR! code X", later ones "npm error code X".
            set(_npm_code "exit code ${_npm_result}")
            if(_npm_error MATCHES "npm (ERR!|error) code ([A-Za-z_0-9]+)")
                set(_npm_code "${CMAKE_MATCH_2}")
            endif()
            message(FATAL_ERROR "npm could not fetch ${_npm_wanted} from its registry (${_npm_code}; "
                "${npm_dir}/npm-error.log has npm's words). Building needs it once per checkout; "
                "behind a proxy that inspects TLS, give npm the proxy's certificate "
                "(NODE_EXTRA_CA_CERTS=/path/to/ca.pem, or npm config set cafile /path/to/ca.pem).")
        endif()
    endif()
    file(LOCK "${npm_dir}" DIRECTORY RELEASE)
endfunction()
