/* A dwmapi.dll for the Wine tests, put next to plenvik.exe: it passes every call the bundle makes
 * on to the system's dwmapi.dll and writes each window cloak Plenvik asks for to the file named
 * by PLENVIK_DWM_LOG, one line each: "cloak HWND VALUE". Wine has no compositor to show a cloak,
 * so the test reads what was asked for. */
#include <windows.h>

#include <stdio.h>

typedef HRESULT(WINAPI *SetAttribute)(HWND, DWORD, LPCVOID, DWORD);
typedef HRESULT(WINAPI *GetAttribute)(HWND, DWORD, PVOID, DWORD);
typedef HRESULT(WINAPI *BlurBehind)(HWND, const void *);

static HMODULE real(void)
{
    static HMODULE module;
    if (!module) {
        wchar_t path[MAX_PATH];
        UINT length = GetSystemDirectoryW(path, MAX_PATH);
        if (length && length < MAX_PATH - 12) {
            lstrcpyW(path + length, L"\\dwmapi.dll");
            module = LoadLibraryW(path);
        }
    }
    return module;
}

#define DWM_CLOAK 13

__declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    if (attribute == DWM_CLOAK && value && size == sizeof(BOOL)) {
        char log[MAX_PATH];
        DWORD length = GetEnvironmentVariableA("PLENVIK_DWM_LOG", log, sizeof log);
        if (length && length < sizeof log) {
            FILE *file = fopen(log, "ab");
            if (file) {
                fprintf(file, "cloak %p %d\n", (void *)window, *(const BOOL *)value);
                fclose(file);
            }
        }
    }
    SetAttribute call = real() ? (SetAttribute)(void *)GetProcAddress(real(), "DwmSetWindowAttribute") : NULL;
    return call ? call(window, attribute, value, size) : E_NOTIMPL;
}

__declspec(dllexport) HRESULT WINAPI DwmGetWindowAttribute(HWND window, DWORD attribute, PVOID value, DWORD size)
{
    GetAttribute call = real() ? (GetAttribute)(void *)GetProcAddress(real(), "DwmGetWindowAttribute") : NULL;
    return call ? call(window, attribute, value, size) : E_NOTIMPL;
}

__declspec(dllexport) HRESULT WINAPI DwmEnableBlurBehindWindow(HWND window, const void *blur)
{
    BlurBehind call = real() ? (BlurBehind)(void *)GetProcAddress(real(), "DwmEnableBlurBehindWindow") : NULL;
    return call ? call(window, blur) : E_NOTIMPL;
}
