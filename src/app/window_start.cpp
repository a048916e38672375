#include "window_start.h"

#include "product.h"

#include "kit/first_frame.h"
#include "platform/url_opener.h"
#include "platform/window_background.h"

#include <QQuickWindow>

namespace plenvik {

void showPageColourUntilFirstFrame()
{
    platform::showUntilFirstFrame(Product::pageColor());
}

void finishStartAfterFirstFrame(QQuickWindow &window)
{
    kit::afterFirstFrame(window, [&window] {
        platform::firstFramePresented(window);
        if (platform::UrlOpener *opener = platform::UrlOpener::instance())
            opener->prepare(product::platformAddress());
    });
}

} // namespace plenvik
