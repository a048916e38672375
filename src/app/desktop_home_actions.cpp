#include "desktop_home_actions.h"

#include "product.h"

#include "kit/async.h"
#include "os/url_opener.h"

namespace plenvik {

void DesktopHomeActions::startOpenWeb()
{
    kit::runDetached(openWeb());
}

// Nothing is caught here: a failing opener ends the action and is reported by the toolkit.
QCoro::Task<> DesktopHomeActions::openWeb()
{
    const QUrl &address = Product::platformUrl();
    os::UrlOpener *opener = os::UrlOpener::instance();
    if (!opener)
        throw os::UrlOpenerError("opening " + address.toString().toStdString() + ": no URL opener is registered");
    if (!co_await opener->canOpen(address))
        co_return;
    co_await opener->open(address); // its answer changes nothing
}

} // namespace plenvik
