#include "app_shell.h"

#include "command_line.h"
#include "desktop_app.h"
#include "product.h"

#include "kit/toolkit.h"
#include "platform/registration.h"
#include "platform/system_overlay.h"

#include <cstdio>
#include <exception>

namespace plenvik {

void runStartup(const StartupSteps &steps)
{
    try {
        steps.registerPlatformComponents();
    } catch (const std::exception &e) {
        qWarning("Plenvik: the platform component UrlOpener could not be registered (%s); "
                 "the application may not work as expected.",
            e.what());
    }
    steps.bindToolkit();
    steps.requestOverlayStyle();
    steps.mount();
}

void requestDesktopOverlayStyle()
{
    platform::requestSystemOverlayStyle(
        {.statusBarColor = Product::brandColor(), .statusBarIconBrightness = platform::Brightness::Light});
}

int runApplication(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartRequest request = readStartRequest(arguments, systemDisplayEnvironment());
    if (!request.run) {
        std::fputs(request.standardOutput.toLocal8Bit().constData(), stdout);
        std::fputs(request.standardError.toLocal8Bit().constData(), stderr);
        return request.exitCode;
    }

    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<QQuickView> window;
    runStartup({
        .registerPlatformComponents = &platform::registerPlatformComponents,
        .bindToolkit = [&] { app = kit::bindToolkit(argc, argv); },
        .requestOverlayStyle = &requestDesktopOverlayStyle,
        .mount = [&] { window = kit::mount(DesktopApp().configuration()); },
    });
    return app->exec();
}

} // namespace plenvik
