/*
 * Checks what a watch on a window's first frame reports: Qt's scene graph error and two warnings
 * that Qt merely logs are failures before that frame, and none is after it. Both tests attach the
 * watch to the fresh window from init(), with one callback that collects reasons and one that
 * counts in m_late. They then cause the event, wait twice the 300 ms limit and compare. The watch
 * has to exist before the event is raised, or it would miss it.
 */
#include "kit/first_frame.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

class TestFirstFrameWatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void whatEndsTheWaitForTheFirstFrame_data();
    void whatEndsTheWaitForTheFirstFrame();
    void failuresAfterTheFirstFrameAreLeftToQt();

private:
    std::unique_ptr<QQuickWindow> m_window;
    QStringList m_failures;
    int m_late = 0;
};

// Runs before each test and each data row, so no window or collected reason carries over to the
// next.
void TestFirstFrameWatch::init()
{
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(100, 100);
    m_failures.clear();
    m_late = 0;
}

// Frame and NeverShown raise nothing themselves; they differ in whether the window is shown.
enum class Event { Frame, SceneGraphError, LoggedSwapChainFailure, LoggedFrameFailure, NeverShown };

void TestFirstFrameWatch::whatEndsTheWaitForTheFirstFrame_data()
{
    QTest::addColumn<Event>("event");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("late");

    QTest::newRow("a frame") << Event::Frame << QString() << 0;
    QTest::newRow("Qt's scene graph error") << Event::SceneGraphError << QStringLiteral("no device") << 0;
    QTest::newRow("a swap chain failure Qt only logs")
        << Event::LoggedSwapChainFailure << QStringLiteral("Failed to build or resize swapchain") << 0;
    QTest::newRow("a frame failure Qt only logs")
        << Event::LoggedFrameFailure << QStringLiteral("Failed to start frame") << 0;
    QTest::newRow("never exposed: nothing to wait for") << Event::NeverShown << QString() << 0;
}

void TestFirstFrameWatch::whatEndsTheWaitForTheFirstFrame()
{
    QFETCH(Event, event);
    QFETCH(QString, failure);
    QFETCH(int, late);

    static constexpr auto limit = 300ms;
    new kit::FirstFrameWatch(
        *m_window, limit, [this](const QString &reason) { m_failures << reason; }, [this] { ++m_late; });
    QSignalSpy frames(m_window.get(), &QQuickWindow::frameSwapped);

    switch (event) {
    case Event::SceneGraphError:
        emit m_window->sceneGraphError(QQuickWindow::ContextNotAvailable, failure);
        break;
    case Event::LoggedSwapChainFailure:
    case Event::LoggedFrameFailure: {
        // As the render thread logs it, before its first frame.
        std::unique_ptr<QThread> thread(QThread::create([&failure] { qWarning("%s", qPrintable(failure)); }));
        // Has to come before the thread starts. It also fails the test if the warning never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(failure));
        thread->start();
        // The thread reads failure by reference, so it must end before this scope does.
        thread->wait();
        break;
    }
    default:
        break;
    }
    if (event != Event::NeverShown)
        m_window->show();
    if (event == Event::Frame)
        QTRY_VERIFY(!frames.isEmpty());
    // Twice the limit, 600 ms, leaves time for an overdue or repeated callback to show up.
    QTest::qWait(2 * int(limit.count()));

    // One entry exactly: the same failure reported twice would not pass.
    QCOMPARE(m_failures, failure.isEmpty() ? QStringList() : QStringList(failure));
    QCOMPARE(m_late, late);
}

void TestFirstFrameWatch::failuresAfterTheFirstFrameAreLeftToQt()
{
    new kit::FirstFrameWatch(
        *m_window, 300ms, [this](const QString &reason) { m_failures << reason; }, [this] { ++m_late; });
    QSignalSpy frames(m_window.get(), &QQuickWindow::frameSwapped);
    m_window->show();
    QTRY_VERIFY(!frames.isEmpty());
    // Lets events queued up to the first frame run before the failures below are raised.
    QCoreApplication::processEvents();

    QTest::ignoreMessage(QtWarningMsg, "Failed to end frame");
    qWarning("Failed to end frame");
    emit m_window->sceneGraphError(QQuickWindow::ContextNotAvailable, QStringLiteral("lost"));
    QTest::qWait(600);
    QCOMPARE(m_failures, QStringList());
    QCOMPARE(m_late, 0);
}

QTEST_MAIN(TestFirstFrameWatch)
#include "tst_first_frame_watch.moc"
