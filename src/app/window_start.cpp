#include "window_start.h"

#include "product.h"
#include "start_failure.h"

#include "kit/app_configuration.h"
#include "kit/first_frame.h"
#include "kit/toolkit.h"
#include "os/single_instance.h"
#include "os/url_opener.h"
#include "os/window_background.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>

namespace plenvik {

Q_LOGGING_CATEGORY(lcStart, "plenvik.start", QtWarningMsg)

namespace {

void setEnvironment(const char *name, const QString &value)
{
#ifdef Q_OS_WIN
    // Qt reads it back as UTF-16 (_wgetenv): a user folder's name need not fit the ANSI code page.
    _wputenv_s(QString::fromLatin1(name).toStdWString().c_str(), value.toStdWString().c_str());
#else
    qputenv(name, QFile::encodeName(value));
#endif
}

} // namespace

void keepPipelineCache(const QString &folder)
{
    // Without the file, Windows compiles every pipeline at every start
    // (docs/decisions/pipeline-cache.md).
    if (qEnvironmentVariableIsSet("QSG_RHI_PIPELINE_CACHE_SAVE") ||
        qEnvironmentVariableIsSet("QSG_RHI_PIPELINE_CACHE_LOAD"))
        return;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return; // no folder for the cache: the pipelines are compiled at every start
    const QString file = QDir(folder).filePath(QStringLiteral("pipelines.bin"));
    if (QFileInfo(file).isFile())
        setEnvironment("QSG_RHI_PIPELINE_CACHE_LOAD", QDir::toNativeSeparators(file));
    setEnvironment("QSG_RHI_PIPELINE_CACHE_SAVE", QDir::toNativeSeparators(file));
}

void finishStartAfterFirstFrame(QQuickWindow &window, const kit::AppConfiguration &config)
{
    kit::afterFirstFrame(window, [&window, config] {
        os::firstFramePresented(window);
        kit::applyWindowIcon(config);
        if (os::UrlOpener *opener = os::UrlOpener::instance())
            opener->prepare(Product::platformUrl());
    });
}

void watchFirstFrame(QQuickWindow &window, os::SingleInstance &instance)
{
    // Long enough for a first frame on a slow PC, short enough not to look hung: revealed
    // sooner, a window shows its undrawn inside (a flash on Windows) where a frame was coming.
    constexpr std::chrono::seconds limit {3};
    new kit::FirstFrameWatch(
        window, limit,
        [&window, &instance](const QString &reason) {
            if (!kit::rendersInSoftware(window)) {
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
            os::firstFramePresented(window);
        },
        [&window, limit] {
            qCDebug(
                lcStart, "nothing drawn %lld s after the window appeared; revealed as it is", qlonglong(limit.count()));
            os::firstFramePresented(window);
        });
}

std::unique_ptr<QQuickView> startHomeWindow(const kit::AppConfiguration &config, os::SingleInstance &instance)
{
    os::showUntilFirstFrame(config.pageColor);
#ifdef Q_OS_WIN
    keepPipelineCache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
#endif
    auto window = kit::createHomeView(config);
    if (window->status() != QQuickView::Ready) {
        reportStartFailure(window->errors());
        return nullptr;
    }
    // Revealed a few seconds after it is exposed at the latest, drawn or not.
    watchFirstFrame(*window, instance);
    kit::showCentred(*window);
    finishStartAfterFirstFrame(*window, config);
    return window;
}

} // namespace plenvik
