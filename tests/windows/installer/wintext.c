/* What the tests read of Windows programs under Wine, built with MinGW by the tests' setup.
 *   wintext.exe TITLE   the visible top-level windows whose title holds TITLE: each one's
 *                       title, then its controls' class and text (list and combo boxes: the items,
 *                       the chosen one marked), one a line, in UTF-8
 *   wintext.exe run PROGRAM [ARGS...]
 *                       runs PROGRAM (a Windows path, quoted for it) with ARGS as they are, waits,
 *                       and prints its exit code: a Unix exit status keeps 8 bits of it only
 *   wintext.exe hold FILE
 *                       opens FILE as a program that uses it does (others may read it, not
 *                       write, move or delete it), prints "held" and keeps it open until ended
 * Named Uninstall.exe it is a stand-in uninstaller: it writes C:\uninstaller-ran.txt and ends, so
 * a test sees whether an installer started it. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static void put(const wchar_t *text)
{
    char out[65536];
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, NULL, NULL);
    if (n > 0)
        fputs(out, stdout);
}

static void put_line(const wchar_t *prefix, const wchar_t *text)
{
    put(prefix);
    /* line breaks inside a text become \n, so that one control is one line */
    for (const wchar_t *p = text; *p; ++p) {
        if (*p == L'\r')
            continue;
        wchar_t c[2] = {*p, 0};
        put(*p == L'\n' ? L"\\n" : c);
    }
    put(L"\n");
}

static BOOL CALLBACK child(HWND hwnd, LPARAM unused)
{
    (void)unused;
    if (!IsWindowVisible(hwnd))
        return TRUE;
    wchar_t cls[128];
    GetClassNameW(hwnd, cls, 128);
    static wchar_t text[32768];
    SendMessageW(hwnd, WM_GETTEXT, 32768, (LPARAM)text);
    wchar_t prefix[160];
    swprintf(prefix, 160, L"%ls\t", cls);
    put_line(prefix, text);
    int combo = _wcsicmp(cls, L"ComboBox") == 0;
    if (combo || _wcsicmp(cls, L"ListBox") == 0) {
        int count = (int)SendMessageW(hwnd, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        int chosen = (int)SendMessageW(hwnd, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
        for (int i = 0; i < count && i < 500; ++i) {
            SendMessageW(hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, i, (LPARAM)text);
            put_line(i == chosen ? L"item*\t" : L"item\t", text);
        }
    }
    if (_wcsicmp(cls, L"Button") == 0) {
        LRESULT state = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
        if (state == BST_CHECKED)
            put(L"checked\t\n");
    }
    return TRUE;
}

static const wchar_t *wanted;

static BOOL CALLBACK top(HWND hwnd, LPARAM unused)
{
    (void)unused;
    wchar_t title[512];
    if (!IsWindowVisible(hwnd) || !GetWindowTextW(hwnd, title, 512))
        return TRUE;
    if (!wcsstr(title, wanted))
        return TRUE;
    put_line(L"window\t", title);
    EnumChildWindows(hwnd, child, 0);
    return TRUE;
}

int wmain(int argc, wchar_t **argv)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    const wchar_t *base = wcsrchr(self, L'\\');
    if (base && _wcsicmp(base + 1, L"Uninstall.exe") == 0) {
        FILE *f = _wfopen(L"C:\\uninstaller-ran.txt", L"w");
        if (f)
            fclose(f);
        return 0;
    }
    if (argc >= 3 && wcscmp(argv[1], L"run") == 0) {
        static wchar_t line[32768];
        swprintf(line, 32768, L"\"%ls\"", argv[2]);
        for (int i = 3; i < argc; ++i) {
            wcscat(line, L" ");
            wcscat(line, argv[i]);
        }
        STARTUPINFOW startup = {sizeof startup};
        PROCESS_INFORMATION process;
        if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
            fprintf(stderr, "cannot start %ls: error %lu\n", line, GetLastError());
            return 2;
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        printf("exit %lu\n", code);
        return 0;
    }
    if (argc == 3 && wcscmp(argv[1], L"hold") == 0) {
        HANDLE file = CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            fprintf(stderr, "cannot open %ls: error %lu\n", argv[2], GetLastError());
            return 2;
        }
        puts("held");
        fflush(stdout);
        Sleep(INFINITE);
    }
    if (argc != 2) {
        fputs("usage: wintext.exe TITLE | wintext.exe run PROGRAM [ARGS...] | wintext.exe hold FILE\n", stderr);
        return 2;
    }
    wanted = argv[1];
    EnumWindows(top, 0);
    return 0;
}
