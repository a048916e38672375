#include "os/url_opener.h"
#include "support/await_task.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>
#include <optional>

using namespace os;
using testing_support::awaitTask;

namespace {

bool write(const QString &path, const QByteArray &text, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return !executable || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Run as inside a Flatpak sandbox: GLib 2.84 reads GIO_USE_PORTALS, older ones GTK_USE_PORTAL, and
// the portal's CTest entry sets both.
bool asInSandbox()
{
    return qgetenv("GIO_USE_PORTALS") == "1" && qgetenv("GTK_USE_PORTAL") == "1";
}

// A desktop of our own, the freedesktop way: private XDG data and config folders holding a fake
// browser's desktop entries and mimeapps.list. The system's application folders are hidden; the
// shared MIME database and GLib's schemas, which GIO reads, stay visible. PATH is emptied, so no
// terminal and no helper of the machine's is found, and there is no session bus.
//
// GLib reads these folders once per process and keeps what it found, so the whole desktop is set
// up before the first GLib call and serves every case: each case has a scheme of its own.
class FakeDesktop
{
public:
    FakeDesktop() : m_root(QDir::tempPath() + QStringLiteral("/plenvik-gio-XXXXXX"))
    {
        const QDir root(m_root.path());
        for (const char *folder : {"data/applications", "config", "config-dirs", "dirs", "bin", "path", "opened"})
            root.mkpath(QLatin1String(folder));
        QFile::link(QStringLiteral("/usr/share/mime"), path("dirs/mime"));
        QFile::link(QStringLiteral("/usr/share/glib-2.0"), path("dirs/glib-2.0"));

        // Records its arguments exactly (NUL after each), then its process id, then stays as long
        // as it is told: a browser runs until the user closes it.
        const auto browser = [this](const char *name, int seconds) {
            write(path("bin/") + QLatin1String(name),
                "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + path("opened/argv.part").toUtf8() + "'\n/usr/bin/mv '" +
                    path("opened/argv.part").toUtf8() + "' '" + path("opened/argv").toUtf8() + "'\necho $$ > '" +
                    path("opened/pid").toUtf8() + "'\nexec /usr/bin/sleep " + QByteArray::number(seconds) + "\n",
                true);
        };
        browser("browser", 0);
        browser("lingering-browser", 30);

        // As inside a sandbox: none of the host's applications are seen.
        if (!asInSandbox())
            registerHandlers();

        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(path("dirs")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(path("config-dirs")));
        qputenv("PATH", QFile::encodeName(path("path")));
        qunsetenv("XDG_CURRENT_DESKTOP"); // no desktop-specific mimeapps lists
        qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // nothing announced on the user's own session bus
    }

    QString path(const char *relative) const { return m_root.filePath(QLatin1String(relative)); }

    // The arguments the browser was started with, once it has written them.
    std::optional<QList<QByteArray>> opened() const
    {
        QFile file(path("opened/argv"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QList<QByteArray> arguments = file.readAll().split('\0');
        arguments.removeLast(); // after the last NUL
        return arguments;
    }
    pid_t browserPid() const
    {
        QFile file(path("opened/pid"));
        return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
    }
    // Ends a browser that stays running and forgets what it recorded. It may not have turned into
    // its `sleep` yet (it writes its process id first): the script is ended then. One left
    // running would hold this test's output open, which CTest waits for; a failure says so.
    QString reset()
    {
        QString left;
        if (const pid_t pid = browserPid(); pid > 0 && lingering(pid)) {
            ::kill(pid, SIGTERM);
            if (!QTest::qWaitFor([pid] { return !QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }, 10000)) {
                left = QStringLiteral("waited 10 s for the lingering browser (process %1, %2) to end")
                           .arg(pid)
                           .arg(QString::fromLocal8Bit(commandLine(pid).replace('\0', ' ')));
            }
        }
        for (const char *record : {"opened/argv", "opened/pid"})
            QFile::remove(path(record));
        return left;
    }

private:
    static QByteArray commandLine(pid_t pid)
    {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The lingering browser: this process's child, running its script or the `sleep` it becomes,
    // or in between (inside execve its command line reads as empty). Not a process that has
    // taken the number of one that ended.
    bool lingering(pid_t pid) const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        const QByteArray fields = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        const QList<QByteArray> afterName = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
        if (afterName.size() < 2 || afterName.at(1).toLongLong() != QCoreApplication::applicationPid())
            return false;
        const QByteArray running = commandLine(pid);
        return running.isEmpty() ||
            running ==
            QByteArray("/usr/bin/sleep\0"
                       "30\0",
                18) ||
            running.startsWith(QByteArray("/bin/sh\0", 8) + path("bin/lingering-browser").toUtf8() + '\0');
    }
    void registerHandlers()
    {
        entry("browser", "bin/browser", "x-scheme-handler/https;x-scheme-handler/file;");
        entry("lingering-browser", "bin/lingering-browser", "x-scheme-handler/http;");
        entry("missing", "bin/not-installed", "x-scheme-handler/plenvik-missing;");
        entry("no-folder", "bin/browser", "x-scheme-handler/plenvik-nofolder;", "Path=" + path("gone").toUtf8());
        entry("terminal", "bin/browser", "x-scheme-handler/plenvik-terminal;", "Terminal=true");
        write(path("config/mimeapps.list"),
            "[Default Applications]\n"
            "x-scheme-handler/https=browser.desktop\n"
            "x-scheme-handler/file=browser.desktop\n"
            "x-scheme-handler/http=lingering-browser.desktop\n"
            "x-scheme-handler/plenvik-missing=missing.desktop\n"
            "x-scheme-handler/plenvik-nofolder=no-folder.desktop\n"
            "x-scheme-handler/plenvik-terminal=terminal.desktop\n");
    }
    void entry(const char *id, const char *program, const QByteArray &types, const QByteArray &extra = {})
    {
        write(path("data/applications/") + QLatin1String(id) + QStringLiteral(".desktop"),
            "[Desktop Entry]\nType=Application\nName=" + QByteArray(id) + "\nExec=" + path(program).toUtf8() +
                " %u\nMimeType=" + types + "\n" + extra + "\n");
    }

    QTemporaryDir m_root;
};

struct Answer {
    bool value = false;
    QString failure;
    Qt::HANDLE resumedOn = nullptr;
};

QCoro::Task<Answer> observe(QCoro::Task<bool> task)
{
    Answer answer;
    try {
        answer.value = co_await std::move(task);
    } catch (const UrlOpenerError &error) {
        answer.failure = QString::fromUtf8(error.what());
    }
    answer.resumedOn = QThread::currentThreadId();
    co_return answer;
}

// A session bus of the test's own, as a session's is: dbus-daemon --session, named to GIO by
// DBUS_SESSION_BUS_ADDRESS.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        m_daemon.setProgram(QStringLiteral("/usr/bin/dbus-daemon"));
        m_daemon.setArguments(
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        m_daemon.start();
        if (m_daemon.waitForStarted(10000) && m_daemon.waitForReadyRead(10000))
            m_address = m_daemon.readLine().trimmed();
        if (!m_address.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
    }
    ~PrivateSessionBus()
    {
        stop();
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    bool running() const { return !m_address.isEmpty() && m_daemon.state() == QProcess::Running; }

    // The process ids of the bus's clients, this one's among them once it has connected.
    QList<qint64> clientPids() const
    {
        QList<qint64> pids;
        for (const QByteArray &name : call({"ListNames"}).split('"')) {
            if (!name.startsWith(':'))
                continue;
            const QList<QByteArray> reply = call({"GetConnectionUnixProcessID", "string:" + name}).split(' ');
            if (reply.size() > 1 && reply.at(reply.size() - 2) == "uint32")
                pids.append(reply.last().trimmed().toLongLong());
        }
        return pids;
    }

    void stop()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }

private:
    QByteArray call(const QList<QByteArray> &method) const
    {
        QStringList arguments {QStringLiteral("--bus=") + QString::fromUtf8(m_address), QStringLiteral("--print-reply"),
            QStringLiteral("--type=method_call"), QStringLiteral("--dest=org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.") + QString::fromUtf8(method.first())};
        for (qsizetype i = 1; i < method.size(); ++i)
            arguments << QString::fromUtf8(method.at(i));
        QProcess send;
        send.start(QStringLiteral("/usr/bin/dbus-send"), arguments);
        send.waitForFinished(10000);
        return send.readAllStandardOutput();
    }

    QProcess m_daemon;
    QByteArray m_address;
};

} // namespace

class TestGioUrlOpener : public QObject
{
    Q_OBJECT

public:
    explicit TestGioUrlOpener(FakeDesktop &desktop) : m_desktop(desktop) { }

private slots:
    void runsOnTheDispatcherAsked();
    void payloadWouldRunInAShell();
    void canOpenThenOpen_data();
    void canOpenThenOpen();
    void theSessionBusGoingAway();
    void anEndedHandlerLeavesNoZombie();
    void theSandboxHandsTheAddressToThePortal_data();
    void theSandboxHandsTheAddressToThePortal();
    void cleanup()
    {
        const QString left = m_desktop.reset();
        QVERIFY2(left.isEmpty(), qPrintable(left));
    }
    void cleanupTestCase();

private:
    FakeDesktop &m_desktop;
    std::unique_ptr<PrivateSessionBus> m_portalBus;
    std::unique_ptr<QProcess> m_portal;
};

// The two CTest entries run this binary with Qt's GLib dispatcher and with its own.
void TestGioUrlOpener::runsOnTheDispatcherAsked()
{
    const QByteArray asked = qgetenv("PLENVIK_TEST_DISPATCHER");
    if (asked.isEmpty())
        QSKIP("PLENVIK_TEST_DISPATCHER is not set");
    const QByteArray name = QAbstractEventDispatcher::instance()->metaObject()->className();
    QCOMPARE(name.contains("Glib"), asked == "glib");
}

// The address of the metacharacter case does create a file when a shell sees it, so its absence
// there means something.
void TestGioUrlOpener::payloadWouldRunInAShell()
{
    const QString marker = m_desktop.path("pwned-by-shell");
    const QString url = QStringLiteral("https://plenvik.example/?a=1;b=2&q=$(/usr/bin/touch$IFS%1)").arg(marker);
    QCOMPARE(QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral(": ") + url}), 0);
    QVERIFY(QFile::exists(marker));
}

void TestGioUrlOpener::canOpenThenOpen_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("canOpen");
    QTest::addColumn<bool>("opens"); // true: open answers true and the browser gets the address
    QTest::addColumn<QString>("failure"); // what open's failure says; empty: it answers

    QTest::newRow("handler") << QStringLiteral("https://plenvik.example") << true << true << QString();
    QTest::newRow("no handler") << QStringLiteral("plenvik-none://plenvik.example") << false << false
                                << QStringLiteral("cannot open plenvik-none://plenvik.example: ");
    QTest::newRow("handler's program not installed")
        << QStringLiteral("plenvik-missing://plenvik.example") << false << false
        << QStringLiteral("cannot open plenvik-missing://plenvik.example: ");
    QTest::newRow("handler cannot start: its folder is gone")
        << QStringLiteral("plenvik-nofolder://plenvik.example") << true << false << m_desktop.path("gone");
    QTest::newRow("handler cannot start: no terminal to run it in")
        << QStringLiteral("plenvik-terminal://plenvik.example") << true << false << QStringLiteral("terminal");
    QTest::newRow("browser stays running 30 s")
        << QStringLiteral("http://plenvik.example") << true << true << QString();
    QTest::newRow("shell metacharacters stay one inert argument")
        << QStringLiteral("https://plenvik.example/?a=1;b=2&q=$(/usr/bin/touch$IFS%1)").arg(m_desktop.path("pwned"))
        << true << true << QString();
    // A handler is registered for file:, yet a path is no address for another application.
    QTest::newRow("file address, handler registered")
        << QStringLiteral("file://%1").arg(m_desktop.path("bin/browser")) << false << false << QString();
}

void TestGioUrlOpener::canOpenThenOpen()
{
    QFETCH(QString, url);
    QFETCH(bool, canOpen);
    QFETCH(bool, opens);
    QFETCH(QString, failure);

    auto opener = createDesktopUrlOpener();
    const Answer asked = awaitTask(observe(opener->canOpen(url)));
    QCOMPARE(asked.failure, QString());
    QCOMPARE(asked.value, canOpen);
    QCOMPARE(asked.resumedOn, QThread::currentThreadId());
    QVERIFY2(!m_desktop.opened(), "asking must not open anything");

    const Answer open = awaitTask(observe(opener->open(url)));
    QCOMPARE(open.resumedOn, QThread::currentThreadId());
    if (failure.isEmpty())
        QCOMPARE(open.failure, QString());
    else
        QVERIFY2(open.failure.contains(failure), qPrintable(open.failure));
    QCOMPARE(open.value, opens);

    if (opens) {
        // Done once the browser has started: it may not have written its arguments yet, and one
        // that stays running is still there.
        QTRY_VERIFY2(m_desktop.opened(), "waiting for the browser to record its arguments");
        QCOMPARE(*m_desktop.opened(), QList<QByteArray> {url.toUtf8()});
        QTRY_VERIFY2(m_desktop.browserPid() > 0, "waiting for the browser to record its process id");
        if (url.startsWith(u"http:"))
            QVERIFY2(::kill(m_desktop.browserPid(), 0) == 0, "the browser was waited for");
    } else {
        QTest::qWait(300); // a browser started anyway would have written by now
        QVERIFY2(!m_desktop.opened(), "nothing may be started");
    }
    QVERIFY(!QFile::exists(m_desktop.path("pwned")));
}

// The session bus GIO announces launches on can go away while the app runs (the bus restarts,
// the session ends it). That must not end the app, and a later press must still open the browser.
void TestGioUrlOpener::theSessionBusGoingAway()
{
    const QString url = QStringLiteral("https://plenvik.example/after-the-bus");
    auto opener = createDesktopUrlOpener();
    const auto press = [&] {
        m_desktop.reset();
        const Answer asked = awaitTask(observe(opener->canOpen(url)));
        const Answer open = awaitTask(observe(opener->open(url)));
        return asked.value && open.value && open.failure.isEmpty() &&
            QTest::qWaitFor([&] { return m_desktop.opened() == QList<QByteArray> {url.toUtf8()}; });
    };

    {
        PrivateSessionBus bus;
        QVERIFY2(bus.running(), "dbus-daemon --session did not start");
        opener->prepare(url); // as after the first frame: the bus is connected to before any press
        QTRY_VERIFY2(bus.clientPids().contains(QCoreApplication::applicationPid()),
            "waiting for the preparation to connect to the session bus");
        QVERIFY(press());
        QVERIFY2(bus.clientPids().contains(QCoreApplication::applicationPid()), "the press never used the bus");
        bus.stop();
        QTest::qWait(500); // GDBus notices the closed connection on a thread of its own
    }
    QVERIFY2(press(), "a press after the bus went away");

    // A bus there again is used again. GLib lets go of a closed connection only once its default
    // main context has run; Qt's own event dispatcher never runs it, so there GIO goes on handing
    // out the closed one (and the press still opens).
    PrivateSessionBus restarted;
    QVERIFY(restarted.running());
    QVERIFY2(press(), "a press on the restarted bus");
    if (QByteArray(QAbstractEventDispatcher::instance()->metaObject()->className()).contains("Glib"))
        QVERIFY2(restarted.clientPids().contains(QCoreApplication::applicationPid()), "the restarted bus was not used");
    restarted.stop();
    QTest::qWait(500);
    QVERIFY2(press(), "a press after the restarted bus went away");
}

// The handler is started as this process's child; once it has ended, it is waited for, whichever
// event loop runs (nobody iterates GLib's default context under Qt's own).
void TestGioUrlOpener::anEndedHandlerLeavesNoZombie()
{
    auto opener = createDesktopUrlOpener();
    QVERIFY(awaitTask(opener->open(QStringLiteral("https://plenvik.example/ended"))));
    QTRY_VERIFY(m_desktop.browserPid() > 0);
    const pid_t pid = m_desktop.browserPid();
    // A zombie keeps its entry in /proc until its parent waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1").arg(pid)), 10000);
}

void TestGioUrlOpener::cleanupTestCase()
{
    if (m_portal) {
        m_portal->kill();
        m_portal->waitForFinished();
    }
    m_portalBus.reset();
}

void TestGioUrlOpener::theSandboxHandsTheAddressToThePortal_data()
{
    QTest::addColumn<int>("response"); // the portal's; -1: no portal on the bus (any more)
    QTest::addColumn<QString>("failure"); // what open's failure says; empty: it opens
    const QString url = QStringLiteral("https://plenvik.example/sandboxed");
    QTest::newRow("the portal opens it") << 0 << QString();
    QTest::newRow("the portal fails") << 2 << QStringLiteral("cannot open %1: Launch failed").arg(url);
    QTest::newRow("the user cancels the portal's choice")
        << 1 << QStringLiteral("cannot open %1: Launch cancelled").arg(url);
    QTest::newRow("the portal restarted: the new one opens it") << 0 << QString();
    QTest::newRow("the portal has gone") << -1 << QStringLiteral("cannot open %1: ").arg(url);
}

// Inside a Flatpak or Snap sandbox none of the host's applications are seen: the address goes to
// the OpenURI portal on the session bus, which asks the host, and a refusal there is a failure
// with its reason. Its own CTest entry runs this with the sandbox variables set (asInSandbox),
// which GLib reads once per process.
void TestGioUrlOpener::theSandboxHandsTheAddressToThePortal()
{
    QFETCH(int, response);
    QFETCH(QString, failure);
    if (!asInSandbox())
        QSKIP("runs with GIO_USE_PORTALS=1 and GTK_USE_PORTAL=1 (tst_gio_url_opener_portal)");
    const QString url = QStringLiteral("https://plenvik.example/sandboxed");
    if (!m_portalBus) {
        m_portalBus = std::make_unique<PrivateSessionBus>();
        QVERIFY2(m_portalBus->running(), "dbus-daemon --session did not start");
    }
    const QString record = m_desktop.path("opened/portal");
    QFile::remove(record);
    QVERIFY(write(m_desktop.path("opened/portal-response"), QByteArray::number(response)));
    if ((response < 0 || QByteArray(QTest::currentDataTag()).startsWith("the portal restarted")) && m_portal) {
        m_portal->kill();
        m_portal->waitForFinished();
        m_portal.reset();
    }
    if (response >= 0 && !m_portal) {
        m_portal = std::make_unique<QProcess>();
        m_portal->start(QStringLiteral(FAKE_PORTAL), {record, m_desktop.path("opened/portal-response")});
        const bool ready = QTest::qWaitFor(
            [&] { return m_portal->canReadLine() || m_portal->state() == QProcess::NotRunning; }, 10000);
        QVERIFY2(ready && m_portal->readLine() == "ready\n",
            qPrintable(QStringLiteral("waiting for the fake portal to own its name: %1")
                    .arg(QString::fromLocal8Bit(m_portal->readAllStandardError()))));
    }

    auto opener = createDesktopUrlOpener();
    QVERIFY2(awaitTask(opener->canOpen(url)), "the portal can take any address");
    const Answer open = awaitTask(observe(opener->open(url)));
    if (failure.isEmpty()) {
        QCOMPARE(open.failure, QString());
        QVERIFY(open.value);
    } else {
        QVERIFY2(open.failure.startsWith(failure), qPrintable(open.failure));
    }
    QFile asked(record);
    const QByteArray addresses = asked.open(QIODevice::ReadOnly) ? asked.readAll() : QByteArray();
    QCOMPARE(addresses, response >= 0 ? url.toUtf8() + '\n' : QByteArray());
}

int main(int argc, char *argv[])
{
    FakeDesktop desktop; // before anything can call into GLib
    QCoreApplication app(argc, argv);
    TestGioUrlOpener test(desktop);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gio_url_opener.moc"
