// Links the application's resource script into a small program and reads it back the way
// Explorer and the taskbar do: version strings, fixed version numbers and the icon group; and the
// application manifest as the loader reads it.

#include "expected_version.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

std::wstring versionString(const std::vector<char> &info, const wchar_t *name)
{
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0)
        return {};
    return std::wstring(static_cast<const wchar_t *>(value), length - 1); // without the terminator
}

#pragma pack(push, 2)
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

} // namespace

int main()
{
    wchar_t path[MAX_PATH];
    check(GetModuleFileNameW(nullptr, path, MAX_PATH) > 0, "GetModuleFileNameW");
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    check(size > 0, "the executable has version information");
    std::vector<char> info(size);
    check(size > 0 && GetFileVersionInfoW(path, 0, size, info.data()), "GetFileVersionInfoW");

    if (size > 0) {
        check(versionString(info, L"ProductName") == L"Plenvik", "ProductName is Plenvik");
        check(versionString(info, L"FileDescription") == L"Plenvik", "FileDescription is Plenvik");
        check(versionString(info, L"ProductVersion") == expectedVersion, "ProductVersion");
        check(versionString(info, L"FileVersion") == expectedVersion, "FileVersion");
        check(versionString(info, L"LegalCopyright") == expectedLegalLine, "LegalCopyright is the legal line");
        check(versionString(info, L"OriginalFilename") == L"plenvik.exe", "OriginalFilename");

        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT length = 0;
        check(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) && fixed, "fixed info");
        if (fixed) {
            const DWORD ms = MAKELONG(expectedVersionParts[1], expectedVersionParts[0]);
            const DWORD ls = MAKELONG(0, expectedVersionParts[2]);
            check(fixed->dwFileVersionMS == ms && fixed->dwFileVersionLS == ls, "numeric file version");
            check(fixed->dwProductVersionMS == ms && fixed->dwProductVersionLS == ls, "numeric product version");
            check(fixed->dwFileType == VFT_APP, "file type is an application");
        }
    }

    // Qt takes the window icon from IDI_ICON1 when none is set; Explorer takes the first group.
    HRSRC group = FindResourceW(nullptr, L"IDI_ICON1", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    check(group != nullptr, "icon group IDI_ICON1");
    if (group) {
        const auto *header = static_cast<const IconGroupHeader *>(LockResource(LoadResource(nullptr, group)));
        check(header && header->type == 1 && header->count == expectedIconCount, "the icon group holds every size");
    }
    for (int side : {16, 32, 48, 256}) {
        HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, side, side, 0);
        check(icon != nullptr, "the icon loads at 16, 32, 48 and 256 px");
        if (icon)
            DestroyIcon(static_cast<HICON>(icon));
    }

    // The loader reads the manifest at process start; the settings that matter are read back.
    HRSRC manifest = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    check(manifest != nullptr, "application manifest (resource 1 of type RT_MANIFEST)");
    if (manifest) {
        const auto *data = static_cast<const char *>(LockResource(LoadResource(nullptr, manifest)));
        const std::string text(data, SizeofResource(nullptr, manifest));
        const auto has = [&](const char *needle) { return text.find(needle) != std::string::npos; };
        check(has(">PerMonitorV2</dpiAwareness>"), "manifest: per-monitor-v2 DPI awareness");
        check(has(">true/pm</dpiAware>"), "manifest: per-monitor DPI awareness for older systems");
        check(has(">UTF-8</activeCodePage>"), "manifest: UTF-8 code page");
        check(has("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),
            "manifest: Windows 10 and 11 supported");
        check(has("level=\"asInvoker\""), "manifest: runs as the invoking user");
    }

    // The manifest's settings in effect for this very process (Wine honours the code page).
    check(GetACP() == CP_UTF8, "the process code page is UTF-8");

    if (failures == 0)
        std::printf("ok: version resource\n");
    return failures == 0 ? 0 : 1;
}
