/*
 * Takes the process from its arguments to Qt's event loop. The command line is read first, so a
 * start that only prints a text returns before a Qt application object exists. Otherwise
 * runStartup calls the steps that runApplication gives it as lambdas, and these fill in the
 * application, instance and window that runApplication owns.
 */
#include "app_shell.h"

#include "command_line.h"
#include "desktop_app.h"
#include "product.h"
#include "window_start.h"

#include "kit/toolkit.h"
#include "platform/registration.h"
#include "platform/single_instance.h"
#include "platform/system_overlay.h"

#include <cstdio>
#include <exception>

namespace plenvik {

bool runStartup(const StartupSteps &steps)
{
    // Only exceptions derived from std::exception are reported here; anything else thrown leaves
    // runStartup.
    try {
        steps.registerPlatformComponents();
    } catch (const std::exception &e) {
        qWarning("Plenvik: the platform component UrlOpener could not be registered (%s); "
                 "the application may not work as expected.",
            e.what());
    }
    steps.bindToolkit();
    // An empty becomeOnlyInstance skips the check. The steps after it have no such guard: calling
    // an empty std::function throws.
    if (steps.becomeOnlyInstance && !steps.becomeOnlyInstance())
        return false;
    steps.requestOverlayStyle();
    steps.mount();
    return true;
}

void bringForward(QWindow &window)
{
    // Clears the minimized bit alone, so a window that was also maximized comes back maximized.
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.requestActivate();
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

    // Destroyed in reverse order: the window first and the application object last, because a Qt
    // window must not outlive it.
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<platform::SingleInstance> instance;
    std::unique_ptr<QQuickView> window;
    const bool started = runStartup({
        .registerPlatformComponents = &platform::registerPlatformComponents,
        .bindToolkit = [&] { app = kit::bindToolkit(argc, argv); },
        .becomeOnlyInstance =
            [&] {
                instance = std::make_unique<platform::SingleInstance>(
                    platform::sessionInstanceName(QString::fromLatin1(config::appId)));
                if (instance->askRunningInstanceToComeForward())
                    return false;
                instance->listen(); // without the name, this one runs on alone
                return true;
            },
        .requestOverlayStyle = &requestDesktopOverlayStyle,
        .mount =
            [&] {
                showPageColourUntilFirstFrame();
                window = kit::mount(DesktopApp().configuration());
                finishStartAfterFirstFrame(*window);
            },
    });
    if (!started)
        return 0;
    // The window is the connection's context object, so the connection ends with it and the
    // lambda's raw pointer is not used afterwards.
    QObject::connect(instance.get(), &platform::SingleInstance::activationRequested, window.get(),
        [view = window.get()] { bringForward(*view); });
    return app->exec();
}

} // namespace plenvik
