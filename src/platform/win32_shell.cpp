#include "win32_shell.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cstdint>

namespace platform::win32 {

namespace {

bool isMissingAssociation(HRESULT result)
{
    return result == HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION) || result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ||
        result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

} // namespace

bool hasProtocolHandler(const std::wstring &scheme)
{
    // Asking only for the length is enough: a command exists exactly when an application is
    // associated with the scheme.
    DWORD length = 0;
    const HRESULT result =
        AssocQueryStringW(ASSOCF_IS_PROTOCOL, ASSOCSTR_COMMAND, scheme.c_str(), nullptr, nullptr, &length);
    if (result == S_OK || result == S_FALSE)
        return length > 1;
    if (isMissingAssociation(result))
        return false;
    throw std::system_error(static_cast<int>(result), std::system_category(), "AssocQueryStringW");
}

bool shellOpen(const std::wstring &url)
{
    // No parameters and no working directory: the URL travels as the file argument only.
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

std::wstring toWide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length == 0)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "MultiByteToWideChar");
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

ComApartment::ComApartment()
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // RPC_E_CHANGED_MODE: the thread already has another apartment, which the shell copes with.
    if (FAILED(result) && result != RPC_E_CHANGED_MODE)
        throw std::system_error(static_cast<int>(result), std::system_category(), "CoInitializeEx");
    m_initialised = SUCCEEDED(result);
}

ComApartment::~ComApartment()
{
    if (m_initialised)
        CoUninitialize();
}

} // namespace platform::win32
