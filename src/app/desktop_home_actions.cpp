#include "desktop_home_actions.h"

#include "product_config.h"

#include "kit/async.h"
#include "os/url_opener.h"

#include <QUrl>

namespace plenvik {

void DesktopHomeActions::openPlatform()
{
    kit::runDetached(openWeb());
}

// Nothing is caught here: a failing opener ends the action and is reported by the toolkit.
QCoro::Task<> DesktopHomeActions::openWeb()
{
    const QString address =
        QUrl(QString::fromUtf16(config::platformAddress)).toString(); // valid: checked when configured
    os::UrlOpener *opener = os::UrlOpener::instance();
    if (!opener)
        throw os::UrlOpenerError("opening " + address.toStdString() + ": no URL opener is registered");
    if (!co_await opener->canOpen(address))
        co_return;
    co_await opener->open(address); // its answer changes nothing
}

} // namespace plenvik
