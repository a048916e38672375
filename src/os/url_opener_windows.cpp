// URL opener for Windows: the shell's protocol associations answer and open, on worker threads.

#include "blocking_url_opener.h"
#include "url_opener.h"
#include "win32_shell.h"

#include <system_error>

namespace os {

namespace {

bool canOpenOnThisThread(const QUrl &url)
{
    if (!isExternalUrl(url))
        return false;
    const win32::ComApartment com;
    return win32::hasProtocolHandler(url.scheme().toStdWString());
}

bool openOnThisThread(const QUrl &url)
{
    if (!isExternalUrl(url))
        return false; // never let the shell run a path as a program
    const win32::ComApartment com;
    return win32::shellOpen(url.toString(QUrl::FullyEncoded).toStdWString());
}

} // namespace

std::unique_ptr<UrlOpener> createDesktopUrlOpener(DesktopUrlOpenerLimits limits)
{
    BlockingUrlCalls calls;
    calls.canOpen = canOpenOnThisThread;
    calls.open = openOnThisThread;
    return std::make_unique<BlockingUrlOpener>(std::move(calls), limits);
}

} // namespace os
