# Release binaries hardened as Debian hardens its own packages: the flags of
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` (stack protector, format checks,
# FORTIFY_SOURCE, read-only relocations with immediate binding), plus the stack-clash and
# control-flow (CET) protection that newer Debian releases add on amd64 (PIE is Debian's compiler default already, and Qt's requirement). Set here rather than read
# from dpkg-buildflags so that cross builds get them too. Every target of the project gets them:
# the executable and our own static libraries alike.
option(PLENVIK_HARDEN "Compile and link with the hardening flags" ON)
if(NOT PLENVIK_HARDEN OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

# MinGW's GCC takes the stack protector's guard and checks from libssp (libssp-0.dll, bundled
# with the GCC runtime); mingw-w64 10 has no built-in one.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# At the link too: that is where the driver adds libssp on MinGW.
add_link_options(-fstack-protector-strong)
# FORTIFY_SOURCE needs optimisation, and stands aside in the sanitizer build, where
# AddressSanitizer checks the same calls itself.
if(NOT PLENVIK_SANITIZE)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

if(WIN32)
    # ASLR with 64-bit entropy and a non-executable stack and heap. Recent binutils set these by
    # default; said here so that the bundle test's check does not rest on that.
    add_link_options(LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
else()
    # Windows probes every stack page by itself; on Linux, growing the stack by more than a guard
    # page at once has to be made to do the same.
    add_compile_options(-fstack-clash-protection)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
        add_compile_options(-fcf-protection)
    endif()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
