/*
 * Hosts the QML tests of the home screen in a process set up with the application's own
 * configuration. Qt Quick Test calls the slots of Setup by name: applicationAvailable() applies
 * the configuration and registers the fake URL opener, then qmlEngineAvailable() prepares the
 * engine and offers the helpers to QML as singletons of the TestSupport module.
 */
#include "app/desktop_app.h"
#include "kit/toolkit.h"
#include "support/device_grab.h"
#include "support/expected.h"
#include "support/fake_url_opener.h"
#include "support/held_key.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// Statically linked QML plugins must be imported by name, or the linker may drop them.
Q_IMPORT_QML_PLUGIN(KitPlugin)
Q_IMPORT_QML_PLUGIN(KitImplPlugin)
Q_IMPORT_QML_PLUGIN(PlenvikAppPlugin)

namespace {

// What the screen's actions asked of the URL opener, for the QML tests.
class OpenerProbe : public QObject
{
    Q_OBJECT
public:
    // Not owned, and null until applicationAvailable() sets it; the methods below use it
    // unchecked.
    testing_support::FakeUrlOpener *fake = nullptr;

    Q_INVOKABLE QStringList canOpenCalls() const { return fake->canOpenCalls; }
    Q_INVOKABLE QStringList openCalls() const { return fake->openCalls; }
    Q_INVOKABLE void reset()
    {
        fake->canOpenCalls.clear();
        fake->openCalls.clear();
    }
};

QPalette darkPalette()
{
    QPalette p(QColor(0x20, 0x20, 0x20), QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0xFF, 0x80, 0x00));
    return p;
}

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        kit::applyConfiguration(plenvik::DesktopApp().configuration());
        if (qEnvironmentVariableIsSet("PLENVIK_TEST_DARK_PALETTE"))
            QGuiApplication::setPalette(darkPalette()); // as a dark desktop would hand it over
        m_probe.fake = testing_support::registerFakeUrlOpener();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        kit::prepareEngine(*engine);
        // The singletons are members of Setup, so Setup must outlive the engine's use of them.
        qmlRegisterSingletonInstance("TestSupport", 1, 0, "Opener", &m_probe);
        qmlRegisterSingletonInstance("TestSupport", 1, 0, "Pixels", &m_grab);
        qmlRegisterSingletonInstance("TestSupport", 1, 0, "HeldKey", &m_heldKey);
        qmlRegisterSingletonInstance("TestSupport", 1, 0, "Expected", &m_expected);
    }

private:
    OpenerProbe m_probe;
    testing_support::DeviceGrab m_grab;
    testing_support::HeldKey m_heldKey;
    expected::Values m_expected;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(desktop_home, Setup)
#include "tst_desktop_home.moc"
