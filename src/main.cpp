#include "app/bundled_plugins.h"
#include "app/command_line.h"
#include "app/desktop_app.h"
#include "app/url_opener_setup.h"
#include "app/window_start.h"
#include "kit/toolkit.h"
#include "os/single_instance.h"
#include "product.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KitPlugin)
Q_IMPORT_QML_PLUGIN(KitImplPlugin)
Q_IMPORT_QML_PLUGIN(PlenvikAppPlugin)

int main(int argc, char *argv[])
{
    // --help, --version, a wrong option or no display: print one text and exit, before Qt needs a display.
    const plenvik::StartRequest request = plenvik::readCommandLine(argc, argv);
    if (!request.run)
        return plenvik::printStartRequest(request);

    plenvik::useBundledPluginsOnly();
    QGuiApplication app(argc, argv);

    // Decided before anything slow: a second start hands over to the window that is there.
    os::SingleInstance instance(os::sessionInstanceLocation(plenvik::Product::appId()));
    if (instance.askRunningInstanceToComeForward())
        return 0;

    plenvik::setUpUrlOpener();

    const kit::AppConfiguration config = plenvik::DesktopApp().configuration();
    kit::applyConfiguration(config); // names, locale, fonts, theme
    const auto window = plenvik::startHomeWindow(config, instance);
    if (!window)
        return 1;

    // Later starts are answered from here on.
    QObject::connect(&instance, &os::SingleInstance::activationRequested, window.get(),
        [view = window.get()] { kit::bringForward(*view); });
    instance.listen();

    return app.exec();
}
