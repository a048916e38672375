# PLENVIK_SANITIZE=ON builds everything with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer; any finding stops the program. The tests then run with the
# options below (PLENVIK_SANITIZER_ENV), which only the suppression files in tests/sanitizers
# loosen, for findings inside Qt and the system libraries.
option(PLENVIK_SANITIZE "Build with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer" OFF)
set(PLENVIK_SANITIZER_ENV "")
if(PLENVIK_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "PLENVIK_SANITIZE needs GCC or Clang")
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    set(_supp "${PROJECT_SOURCE_DIR}/tests/sanitizers")
    set(PLENVIK_SANITIZER_ENV
        "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_string_checks=1:suppressions=${_supp}/asan.supp"
        "LSAN_OPTIONS=suppressions=${_supp}/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${_supp}/ubsan.supp")
endif()
