#include "win32_shell.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cstdint>

namespace os::win32 {

namespace {

bool isMissingAssociation(HRESULT result)
{
    return result == HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION) || result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ||
        result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

bool hasCommand(const std::wstring &scheme)
{
    // Asking only for the length is enough: a command exists exactly when it is not empty.
    DWORD length = 0;
    const HRESULT result =
        AssocQueryStringW(ASSOCF_IS_PROTOCOL, ASSOCSTR_COMMAND, scheme.c_str(), L"open", nullptr, &length);
    if (result == S_OK || result == S_FALSE)
        return length > 1;
    if (isMissingAssociation(result))
        return false;
    throw std::system_error(static_cast<int>(result), std::system_category(), "AssocQueryStringW");
}

// Packaged browsers register their verb as a COM object (DelegateExecute) and have no command
// line. Read from the class the shell would use, so that a per-user choice counts too; where
// that lookup is not implemented (Wine), from the scheme's own class.
bool hasDelegateExecute(const std::wstring &scheme)
{
    HKEY key = nullptr;
    const HRESULT result = AssocQueryKeyW(ASSOCF_IS_PROTOCOL, ASSOCKEY_SHELLEXECCLASS, scheme.c_str(), nullptr, &key);
    if (result == E_NOTIMPL) {
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, scheme.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
    } else if (FAILED(result)) {
        if (isMissingAssociation(result))
            return false;
        throw std::system_error(static_cast<int>(result), std::system_category(), "AssocQueryKeyW");
    }
    DWORD size = 0;
    const LSTATUS status =
        RegGetValueW(key, L"shell\\open\\command", L"DelegateExecute", RRF_RT_REG_SZ, nullptr, nullptr, &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && size > sizeof(wchar_t);
}

} // namespace

bool hasProtocolHandler(const std::wstring &scheme)
{
    return hasCommand(scheme) || hasDelegateExecute(scheme);
}

bool shellOpen(const std::wstring &url)
{
    // No parameters and no working directory: the URL travels as the file argument only.
    // NOASYNC: the calling thread ends right after this call, so the shell must finish its work
    // before returning. FLAG_NO_UI: a failure is reported to the caller, not in a message box.
    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = url.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool accepted = ShellExecuteExW(&info);
    return accepted && reinterpret_cast<std::intptr_t>(info.hInstApp) > 32;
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

} // namespace os::win32
