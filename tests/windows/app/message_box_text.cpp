// Waits for a message box (a dialog window) with the given title, writes its text as UTF-8 to a
// file, and closes it with its OK button. Exit code 0 when one was found, 1 when none came.
//   message_box_text.exe TITLE SECONDS OUTPUT
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring textOf(HWND window)
{
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

struct Search {
    const wchar_t *title;
    HWND found = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (IsWindowVisible(window) && std::wcscmp(className, L"#32770") == 0 && textOf(window) == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collectText(HWND child, LPARAM data)
{
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (_wcsicmp(className, L"Static") == 0) {
        const std::wstring text = textOf(child);
        if (!text.empty())
            *reinterpret_cast<std::wstring *>(data) += text + L"\n";
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 4) {
        std::fputs("usage: message_box_text TITLE SECONDS OUTPUT\n", stderr);
        return 2;
    }
    Search search {argv[1]};
    for (int i = 0; i < 10 * _wtoi(argv[2]) && !search.found; ++i) {
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(100);
    }
    if (!search.found)
        return 1;
    Sleep(300); // the dialog's controls are made before it shows, but give it its first paint
    std::wstring text;
    EnumChildWindows(search.found, collectText, reinterpret_cast<LPARAM>(&text));
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), utf8.data(), size, nullptr, nullptr);
    FILE *out = _wfopen(argv[3], L"wb");
    if (!out)
        return 2;
    std::fwrite(utf8.data(), 1, utf8.size(), out);
    std::fclose(out);
    PostMessageW(search.found, WM_COMMAND, IDOK, 0);
    return 0;
}
