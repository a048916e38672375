// Runs the shell calls the way the URL opener does, on a worker thread with its own COM
// apartment, and checks their answers against what the Wine prefix has been set up to hold.
// Usage: tst_win32_shell associated|unassociated URL...
//        tst_win32_shell delegated SCHEME...   (schemes registered with DelegateExecute only)
//        tst_win32_shell unhandled SCHEME...   (schemes registered without a usable handler)
//
// What Wine cannot show: whether SEE_MASK_NOASYNC and the hInstApp check in shellOpen() matter.
// Wine runs ShellExecuteExW synchronously whatever the mask says, and reports every failure the
// same way (FALSE and hInstApp at most 32 together), so dropping either passes here; only real
// Windows, whose shell may hand the call to another thread and can accept a call that then
// fails, would tell.

#include "win32_shell.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const char *what, const std::string &detail = {})
{
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s %s\n", what, detail.c_str());
        ++failures;
    }
}

void checkWideConversion()
{
    using os::win32::toWide;
    struct Case {
        const char *utf8;
        std::wstring wide;
    };
    const Case cases[] = {
        {"", L""}, {"https://plenvik.uz", L"https://plenvik.uz"},
        {"ta\xCA\xBClim", L"ta\u02BClim"}, // U+02BC, two bytes in UTF-8
        {"\xF0\x9F\x8E\x93", std::wstring {L'\xD83C', L'\xDF93'}}, // outside the BMP: a surrogate pair
    };
    for (const Case &c : cases)
        check(toWide(c.utf8) == c.wide, "toWide", c.utf8);

    bool threw = false;
    try {
        toWide("\xC3");
    } catch (const std::system_error &) {
        threw = true;
    }
    check(threw, "toWide rejects a truncated UTF-8 sequence");
}

// Runs the checks on a worker thread with a COM apartment of its own, as the URL opener does;
// says ok and returns 0 when none failed.
template<typename Checks>
int runChecks(const char *mode, Checks checks)
{
    std::thread worker([&] {
        try {
            const os::win32::ComApartment com;
            checks();
        } catch (const std::exception &error) {
            check(false, "unexpected exception", error.what());
        }
    });
    worker.join();
    if (failures == 0)
        std::printf("ok: %s\n", mode);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const bool delegated = argc >= 3 && std::strcmp(argv[1], "delegated") == 0;
    if (delegated || (argc >= 3 && std::strcmp(argv[1], "unhandled") == 0)) {
        return runChecks(argv[1], [&] {
            for (int i = 2; i < argc; ++i)
                check(os::win32::hasProtocolHandler(os::win32::toWide(argv[i])) == delegated, "hasProtocolHandler",
                    std::string(argv[i]) + (delegated ? ": expected true" : ": expected false"));
        });
    }
    if (argc < 3 || (std::strcmp(argv[1], "associated") != 0 && std::strcmp(argv[1], "unassociated") != 0)) {
        std::fprintf(stderr, "usage: %s associated|unassociated URL... | delegated|unhandled SCHEME...\n", argv[0]);
        return 2;
    }
    const bool associated = std::strcmp(argv[1], "associated") == 0;
    const std::vector<std::string> urls(argv + 2, argv + argc);

    checkWideConversion();

    return runChecks(argv[1], [&] {
        check(os::win32::hasProtocolHandler(L"https") == associated, "hasProtocolHandler(https)",
            associated ? "expected true" : "expected false");
        check(!os::win32::hasProtocolHandler(L"plenvik-no-such-scheme"), "hasProtocolHandler(unknown scheme)",
            "expected false");
        for (const std::string &url : urls)
            check(os::win32::shellOpen(os::win32::toWide(url)) == associated, "shellOpen", url);
    });
}
