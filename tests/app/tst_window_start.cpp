// What the start does around the first frame when the graphics let it down: a window whose
// graphics fail hands over to a start of its own on the software renderer, and a window that
// draws nothing is revealed as it is, 3 s after it appeared.
//
// The failing start is this test process, its failure a line Qt Quick's render loop logs. The
// start it hands over to is this executable again (see main()): it does what the application's
// start does, asks a running instance to come forward or becomes the instance, and writes down
// which. A failing start on a slow PC is still up for a while after it has handed over.

#include "app/window_start.h"
#include "kit/first_frame.h"
#include "os/single_instance.h"
#include "product.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString appId = plenvik::Product::appId();
constexpr char resultVariable[] = "PLENVIK_TEST_SOFTWARE_START_RESULT";
constexpr char waitVariable[] = "PLENVIK_TEST_SOFTWARE_START_WAIT_MS";

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void writeFile(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size())
        file.commit();
}

// The start handed over to: "asking TIME" once it asks, then "handed back TIME" when a running
// instance answered (this start then ends, as the application's does: no window at all) or
// "instance RENDERER TIME" when it became the instance, RENDERER "software" where its window
// would draw with the software renderer (from which nothing hands over again).
int runAsSoftwareStart(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString result = qEnvironmentVariable(resultVariable);
    os::SingleInstanceLimits limits;
    limits.starting = std::chrono::milliseconds(qEnvironmentVariableIntValue(waitVariable));
    os::SingleInstance instance(os::sessionInstanceLocation(appId), limits);
    writeFile(result + QStringLiteral(".asking"), QByteArray::number(now()));
    if (instance.askRunningInstanceToComeForward()) {
        writeFile(result, "handed back " + QByteArray::number(now()));
        return 0;
    }
    instance.listen();
    const QQuickWindow window;
    writeFile(result,
        "instance " + QByteArray(kit::rendersInSoftware(window) ? "software " : "gpu ") + QByteArray::number(now()));
    return 0;
}

// The reveal's line on plenvik.start, as it arrives.
std::atomic<qint64> revealedAt {0};
QtMessageHandler testHandler = nullptr;

void recordReveal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && qstrcmp(context.category, "plenvik.start") == 0 && message.contains(u"revealed")) {
        revealedAt = now();
        return;
    }
    testHandler(type, context, message);
}

// When the window was first exposed, as the watch sees it: from its expose event, before Qt
// Quick renders in it.
struct ExposureClock : QObject {
    explicit ExposureClock(QWindow &window) { window.installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed() && at == 0)
            at = now();
        return false;
    }
    qint64 at = 0;
};

} // namespace

class TestWindowStart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void aFailedStartHandsOverToASoftwareStart_data();
    void aFailedStartHandsOverToASoftwareStart();
    void aWindowThatDrawsNothingIsRevealedAfterThreeSeconds();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void TestWindowStart::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QVERIFY(QFile::setPermissions(
        m_runtime->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
}

void TestWindowStart::aFailedStartHandsOverToASoftwareStart_data()
{
    QTest::addColumn<int>("lingerMs"); // how long the failed start stays up once the new one asks
    QTest::addColumn<int>("waitMs"); // how long the new start waits for one that is starting
    QTest::addColumn<bool>("waitsForTheFailedStart");

    QTest::newRow("ends while the new start waits") << 1500 << 20000 << true;
    QTest::newRow("outlives the new start's wait") << 3000 << 1000 << false;
}

void TestWindowStart::aFailedStartHandsOverToASoftwareStart()
{
    QFETCH(int, lingerMs);
    QFETCH(int, waitMs);
    QFETCH(bool, waitsForTheFailedStart);
    const QString result = m_runtime->filePath(QStringLiteral("result"));
    qputenv(resultVariable, QFile::encodeName(result));
    qputenv(waitVariable, QByteArray::number(waitMs));

    // This start, as the application's: the instance, its window watched.
    auto failed = std::make_unique<os::SingleInstance>(os::sessionInstanceLocation(appId));
    QVERIFY(!failed->askRunningInstanceToComeForward());
    QVERIFY(failed->listen());
    QSignalSpy asked(failed.get(), &os::SingleInstance::activationRequested);
    auto window = std::make_unique<QQuickWindow>();
    QVERIFY2(!kit::rendersInSoftware(*window), "no GPU API here: the software renderer has nothing to fall back to");
    plenvik::watchFirstFrame(*window, *failed);

    QTest::ignoreMessage(QtWarningMsg, "Failed to build or resize swapchain");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Qt Quick cannot render this window")));
    qWarning("Failed to build or resize swapchain"); // as Qt Quick's render loop logs it
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(result + QStringLiteral(".asking")), "no software start", 20000);
    QTest::qWait(lingerMs); // this process answers meanwhile, were it still listening

    window.reset();
    failed.reset(); // this start ends: its lock and its name go with it
    const qint64 ended = now();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(result), waitMs + 20000);
    QFile file(result);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> words = file.readAll().split(' ');
    QCOMPARE(words.first(), QByteArray("instance")); // "handed back": no window anywhere
    QCOMPARE(words.value(1), QByteArray("software"));
    QCOMPARE(asked.count(), 0);
    if (waitsForTheFailedStart)
        QCOMPARE_GE(words.last().toLongLong(), ended);
}

void TestWindowStart::aWindowThatDrawsNothingIsRevealedAfterThreeSeconds()
{
    QLoggingCategory::setFilterRules(QStringLiteral("plenvik.start.debug=true"));
    testHandler = qInstallMessageHandler(recordReveal);
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(testHandler);
        QLoggingCategory::setFilterRules(QString());
    });
    revealedAt = 0;

    os::SingleInstance alone({}); // no location: runs alone
    QQuickWindow window;
    window.resize(200, 200);
    plenvik::watchFirstFrame(window, alone);
    // Its frames are drawn but never reported: for the watch, a window whose frames do not come.
    window.blockSignals(true);
    ExposureClock exposure(window);
    window.show();
    QTRY_VERIFY(exposure.at != 0);

    QTRY_VERIFY_WITH_TIMEOUT(revealedAt != 0, 15000);
    // Qt's coarse timers may fire up to 5 % early.
    QCOMPARE_GE(revealedAt - exposure.at, 2850);
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariable("QT_QUICK_BACKEND") == u"software" && qEnvironmentVariableIsSet(resultVariable))
        return runAsSoftwareStart(argc, argv);
    QGuiApplication app(argc, argv);
    TestWindowStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_start.moc"
