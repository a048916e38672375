// Once an interaction with the home screen is over, nothing runs any more: no animation, hover or
// focus effect is left running, and the window draws no frame.

#include "support/fake_url_opener.h"
#include "support/home_view.h"

#include <QAnimationDriver>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>

Q_IMPORT_QML_PLUGIN(KitPlugin)
Q_IMPORT_QML_PLUGIN(KitImplPlugin)
Q_IMPORT_QML_PLUGIN(PlenvikAppPlugin)

using testing_support::centreOf;

namespace {

// Drives the process's animations, as the default driver does, and so knows whether any runs:
// Qt starts the driver when the first animation starts and stops it when the last one ends.
class WatchingDriver : public QAnimationDriver
{
public:
    WatchingDriver()
    {
        m_ticks.setInterval(16);
        connect(&m_ticks, &QTimer::timeout, this, [this] { advance(); });
    }

protected:
    void start() override
    {
        QAnimationDriver::start();
        m_ticks.start();
    }
    void stop() override
    {
        m_ticks.stop();
        QAnimationDriver::stop();
    }

private:
    QTimer m_ticks;
};

enum class Interaction { Nothing, HoverPrimary, HoverSecondary, PressAndLeave, Click, TabFocus, AboutDialog };

} // namespace

Q_DECLARE_METATYPE(Interaction)

class TestIdle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noFrameOnceAnInteractionIsOver_data();
    void noFrameOnceAnInteractionIsOver();

private:
    void perform(Interaction interaction);
    // Waits until the window has drawn nothing for `quiet` ms; false if it still draws after `limit`.
    bool waitQuiet(int quiet, int limit);

    WatchingDriver m_driver;
    std::unique_ptr<QQuickView> m_view;
    std::atomic<int> m_frames {0};
};

void TestIdle::initTestCase()
{
    testing_support::registerFakeUrlOpener();
    m_view = testing_support::showHomeView();
    QVERIFY(m_view);
    // The software render loop of the offscreen platform leaves the animations to the process's
    // driver; ours must be the one in charge, or its silence would prove nothing.
    m_driver.install();
    QVariantAnimation probe;
    probe.setDuration(300);
    probe.setStartValue(0.0);
    probe.setEndValue(1.0);
    probe.start();
    QTRY_VERIFY(m_driver.isRunning());
    QTRY_VERIFY(!m_driver.isRunning());
    // Direct: with a threaded render loop the signal comes from the render thread.
    connect(m_view.get(), &QQuickWindow::frameSwapped, this, [this] { ++m_frames; }, Qt::DirectConnection);
}

void TestIdle::noFrameOnceAnInteractionIsOver_data()
{
    QTest::addColumn<Interaction>("interaction");
    QTest::newRow("nothing happens") << Interaction::Nothing;
    QTest::newRow("pointer over the primary button, then away") << Interaction::HoverPrimary;
    QTest::newRow("pointer over the secondary button, then away") << Interaction::HoverSecondary;
    QTest::newRow("pressed, dragged off, released") << Interaction::PressAndLeave;
    QTest::newRow("primary button clicked") << Interaction::Click;
    QTest::newRow("keyboard focus on a button") << Interaction::TabFocus;
    QTest::newRow("about dialog opened and closed") << Interaction::AboutDialog;
}

void TestIdle::perform(Interaction interaction)
{
    QQuickItem *root = m_view->rootObject();
    const QPoint primary = centreOf(root, "openButton");
    const QPoint secondary = centreOf(root, "aboutButton");
    const QPoint away(2, 2);
    QQuickWindow *window = m_view.get();
    switch (interaction) {
    case Interaction::Nothing:
        break;
    case Interaction::HoverPrimary:
        QTest::mouseMove(window, primary);
        QVERIFY(waitQuiet(100, 2000));
        QTest::mouseMove(window, away);
        break;
    case Interaction::HoverSecondary:
        QTest::mouseMove(window, secondary);
        QVERIFY(waitQuiet(100, 2000));
        QTest::mouseMove(window, away);
        break;
    case Interaction::PressAndLeave:
        QTest::mousePress(window, Qt::LeftButton, {}, primary);
        QVERIFY(waitQuiet(100, 2000)); // long enough for the press to show
        QTest::mouseMove(window, away);
        QTest::mouseRelease(window, Qt::LeftButton, {}, away);
        break;
    case Interaction::Click:
        QTest::mouseMove(window, primary);
        QVERIFY(waitQuiet(100, 2000));
        QTest::mouseClick(window, Qt::LeftButton, {}, primary);
        QTest::mouseMove(window, away);
        break;
    case Interaction::TabFocus:
        root->findChild<QQuickItem *>(QStringLiteral("openButton"))->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Tab);
        break;
    case Interaction::AboutDialog: {
        QTest::mouseClick(window, Qt::LeftButton, {}, secondary);
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = window->contentItem()->findChild<QObject *>(QStringLiteral("aboutDialog"))) &&
            dialog->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!window->contentItem()->findChild<QObject *>(QStringLiteral("aboutDialog")));
        break;
    }
    }
}

bool TestIdle::waitQuiet(int quiet, int limit)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < limit) {
        const int before = m_frames;
        QTest::qWait(quiet);
        if (m_frames == before)
            return true;
    }
    return false;
}

void TestIdle::noFrameOnceAnInteractionIsOver()
{
    QFETCH(Interaction, interaction);
    QTRY_VERIFY_WITH_TIMEOUT(!m_driver.isRunning(), 3000);
    QVERIFY(waitQuiet(300, 3000));
    const int atStart = m_frames;
    perform(interaction);
    if (QTest::currentTestFailed())
        return;
    if (interaction != Interaction::Nothing)
        QTRY_VERIFY2(m_frames > atStart, "the interaction showed on screen"); // else nothing is measured
    // Longer than any of the kit's transitions: whatever still runs after this never ends.
    QTRY_VERIFY2_WITH_TIMEOUT(!m_driver.isRunning(), "an animation keeps running", 3000);
    QVERIFY2(waitQuiet(400, 3000), "the window keeps drawing");
    const int settled = m_frames;
    QTest::qWait(1000);
    QCOMPARE(m_frames - settled, 0);
}

QTEST_MAIN(TestIdle)
#include "tst_idle.moc"
