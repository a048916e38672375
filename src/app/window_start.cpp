#include "window_start.h"

#include "product_config.h"

#include "kit/app_config.h"
#include "kit/first_frame.h"
#include "kit/toolkit.h"
#include "platform/url_opener.h"
#include "platform/window_background.h"

#include <QColor>
#include <QQuickWindow>
#include <QString>

namespace plenvik {

void showPageColourUntilFirstFrame()
{
    platform::showUntilFirstFrame(QColor::fromRgba(config::pageColor));
}

void finishStartAfterFirstFrame(QQuickWindow &window, const kit::AppConfig &config)
{
    kit::afterFirstFrame(window, [&window, config] {
        platform::firstFramePresented(window);
        kit::applyWindowIcon(config);
        if (platform::UrlOpener *opener = platform::UrlOpener::instance())
            opener->prepare(QString::fromUtf16(config::platformAddress));
    });
}

} // namespace plenvik
