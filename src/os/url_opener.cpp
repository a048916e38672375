/*
 * Holds the process-wide opener and tells external addresses from local ones.
 */
#include "url_opener.h"

namespace os {

namespace {
std::unique_ptr<UrlOpener> &slot()
{
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}
} // namespace

UrlOpener *UrlOpener::instance()
{
    return slot().get();
}

void UrlOpener::setInstance(std::unique_ptr<UrlOpener> opener)
{
    // Destroys any previous opener, so pointers instance() gave earlier dangle.
    slot() = std::move(opener);
}

bool isExternalUrl(const QUrl &url)
{
    // QUrl lowercases schemes, so "FILE:" is refused too.
    return url.isValid() && url.scheme().size() > 1 && url.scheme() != QLatin1String("file");
}

} // namespace os
