// One instance per user session, with the real executable: a second start hands over to the
// first and ends; an instance that is gone or hung does not keep a new one from starting.

#include "platform/single_instance.h"
#include "product_config.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString appId = QString::fromLatin1(plenvik::config::appId);

// The executable under test, offscreen, telling on standard error when it is asked to come forward.
std::unique_ptr<QProcess> startApp()
{
    auto app = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("platform.instance.debug=true"));
    app->setProcessEnvironment(env);
    app->start(QStringLiteral(PLENVIK_EXECUTABLE), {});
    return app;
}

int timesAskedToComeForward(QProcess &app, QByteArray &stderrSoFar)
{
    stderrSoFar += app.readAllStandardError();
    return int(stderrSoFar.count("asked to come forward"));
}

void stop(QProcess &app)
{
    app.terminate();
    if (!app.waitForFinished(5000))
        app.kill();
    app.waitForFinished();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void namesAreTheUsersAndTheDisplays_data();
    void namesAreTheUsersAndTheDisplays();
    void aSecondStartBringsTheFirstForwardAndEnds();
    void anInstanceThatIsGoneIsReplaced();
    void anInstanceThatHangsIsReplaced();

private:
    // Waits until an instance answers under the name (it has started), as a later start would ask.
    bool answersUnderTheName();

    std::unique_ptr<QTemporaryDir> m_runtime;
    QString m_name;
};

void TestSingleInstance::init()
{
    // A runtime folder of this test's own (0700), so that no other instance is found.
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    m_name = platform::sessionInstanceName(appId);
}

bool TestSingleInstance::answersUnderTheName()
{
    return QTest::qWaitFor(
        [&] { return platform::SingleInstance(m_name).askRunningInstanceToComeForward(500ms); }, 20000);
}

void TestSingleInstance::namesAreTheUsersAndTheDisplays_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::newRow("X11 display") << QByteArray("DISPLAY");
    QTest::newRow("Wayland display") << QByteArray("WAYLAND_DISPLAY");
}

void TestSingleInstance::namesAreTheUsersAndTheDisplays()
{
    QFETCH(QByteArray, variable);
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", ":7");
    qputenv(variable.constData(), "one");
    const QString one = platform::sessionInstanceName(appId);
    QCOMPARE(platform::sessionInstanceName(appId), one);
    QCOMPARE(QFileInfo(one).absolutePath(), QFileInfo(m_runtime->path()).absoluteFilePath());
    QVERIFY(QFileInfo(one).fileName().startsWith(appId));

    qputenv(variable.constData(), "two");
    QVERIFY(platform::sessionInstanceName(appId) != one);
    QVERIFY(platform::sessionInstanceName(QStringLiteral("org.example.Other")) != platform::sessionInstanceName(appId));
}

void TestSingleInstance::aSecondStartBringsTheFirstForwardAndEnds()
{
    const auto first = startApp();
    QVERIFY(answersUnderTheName());
    QByteArray firstErr;
    QTRY_COMPARE(timesAskedToComeForward(*first, firstErr), 1);

    const auto second = startApp();
    QVERIFY2(second->waitForFinished(10000), "the second start ended");
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QTRY_COMPARE(timesAskedToComeForward(*first, firstErr), 2);
    QCOMPARE(first->state(), QProcess::Running);
    stop(*first);
}

void TestSingleInstance::anInstanceThatIsGoneIsReplaced()
{
    // What a killed instance leaves: its socket, with nobody listening.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_name);
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(m_name));
    QVERIFY(!platform::SingleInstance(m_name).askRunningInstanceToComeForward(500ms));

    const auto app = startApp();
    QVERIFY(answersUnderTheName());
    QCOMPARE(app->state(), QProcess::Running);
    stop(*app);
}

void TestSingleInstance::anInstanceThatHangsIsReplaced()
{
    // Accepts every connection and never answers.
    QLocalServer hung;
    QVERIFY(hung.listen(m_name));

    const auto app = startApp();
    QVERIFY(answersUnderTheName());
    QCOMPARE(app->state(), QProcess::Running);
    QByteArray err;
    QTRY_COMPARE(timesAskedToComeForward(*app, err), 1); // our own question, not a stale one
    QVERIFY2(err.contains("did not answer in time"), err.constData());
    stop(*app);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
