#include "url_opener.h"

#include <QUrl>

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
    slot() = std::move(opener);
}

bool isExternalUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme().size() > 1 && parsed.scheme() != QLatin1String("file");
}

} // namespace os
