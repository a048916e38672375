/*
 * Shows an error box without an owner window, passing QString's UTF-16 data directly because
 * wchar_t is 16 bits on Windows.
 */
#include "error_box.h"

#include <windows.h>

namespace os {

void showErrorBox(const QString &title, const QString &text)
{
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()),
        reinterpret_cast<const wchar_t *>(title.utf16()), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

} // namespace os
