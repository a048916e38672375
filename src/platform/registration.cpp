/*
 * Creates the desktop URL opener and hands its ownership to UrlOpener.
 */
#include "registration.h"

#include "url_opener.h"

namespace platform {

void registerPlatformComponents()
{
    UrlOpener::setInstance(createDesktopUrlOpener());
}

} // namespace platform
