#include "window_start.h"

#include "product_config.h"

#include "kit/app_config.h"
#include "kit/first_frame.h"
#include "kit/render_watch.h"
#include "kit/toolkit.h"
#include "platform/single_instance.h"
#include "platform/url_opener.h"
#include "platform/window_background.h"

#include <QColor>
#include <QCoreApplication>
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

void watchRendering(QQuickWindow &window, platform::SingleInstance &instance, std::chrono::milliseconds limit)
{
    new kit::RenderWatch(window, limit,
        [&window, &instance](const QString &reason) {
            if (!kit::rendersInSoftware()) {
                qWarning("Qt Quick cannot render this window (%s); starting again with its software renderer",
                    qPrintable(reason));
                // The new start must not find this one still answering, nor lose the lock to a
                // third start meanwhile: it waits for this process to end.
                instance.stepAside();
                if (kit::startAgainInSoftware()) {
                    QCoreApplication::exit(0);
                    return;
                }
                qWarning("could not start again; the window stays as it is");
                instance.listen();
            }
            platform::firstFramePresented(window);
        },
        [&window] { platform::firstFramePresented(window); });
}

} // namespace plenvik
