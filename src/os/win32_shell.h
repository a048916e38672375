#pragma once

// The Windows shell calls behind the URL opener. Windows API and the standard library only, so
// that this part can be built and tested on its own with a cross compiler.

#include <string>
#include <string_view>
#include <system_error>

namespace os::win32 {

// Whether the system associates an application with a URL scheme such as L"https", by a command
// line or by a COM handler (DelegateExecute, as packaged browsers register).
// Throws std::system_error when the association store cannot be asked.
bool hasProtocolHandler(const std::wstring &scheme);

// Hands an absolute URL to the shell's "open" verb, as data: the shell looks up the scheme's
// handler and passes the URL to it as one argument. True when the shell accepted it.
bool shellOpen(const std::wstring &url);

// UTF-8 to UTF-16. Throws std::system_error on invalid UTF-8.
std::wstring toWide(std::string_view utf8);

// COM for the calling thread, as the shell expects (single-threaded apartment, no OLE1 DDE).
class ComApartment
{
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    bool m_initialised = false;
};

} // namespace os::win32
