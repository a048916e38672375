// One instance per user session, with the real executable, as users start it: twice at once on a
// cold cache, while the first is still loading, with a first one that is slow to answer, hangs or
// is gone, beside processes of another user, and with runtime folders that are long, missing or
// read-only.

#include "os/single_instance.h"
#include "product.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

namespace {

const QString appId = plenvik::Product::appId();

// Logged on the os.instance category (debug), which the starts below turn on.
constexpr char askedToComeForward[] = "asked to come forward";
constexpr char isTheInstance[] = "this start is the instance";
constexpr char answering[] = "answering as";

// One start of the executable, offscreen, with its standard error kept: one line per message,
// "type: category: text".
class Start
{
public:
    explicit Start(const QProcessEnvironment &environment)
    {
        QProcessEnvironment env = environment;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("os.instance.debug=true"));
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type}: %{category}: %{message}"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(PLENVIK_EXECUTABLE), {});
        m_process.waitForStarted();
    }
    ~Start() { stop(); }

    QProcess &process() { return m_process; }
    const QByteArray &standardError()
    {
        m_err += m_process.readAllStandardError();
        return m_err;
    }
    int count(const char *text) { return int(standardError().count(text)); }
    // Warnings, but for the offscreen platform's about what it cannot do (raise a window, say)
    // and Qt's own about a missing runtime folder, which QGuiApplication prints in any program.
    int warnings()
    {
        int n = 0;
        for (const QByteArray &line : standardError().split('\n')) {
            n += line.startsWith("warning: ") && !line.contains("This plugin does not support") &&
                !line.contains("QStandardPaths: XDG_RUNTIME_DIR not set");
        }
        return n;
    }
    bool waitFor(const char *text, int ms = 30000)
    {
        return QTest::qWaitFor([&] { return count(text) > 0 || m_process.state() == QProcess::NotRunning; }, ms) &&
            count(text) > 0;
    }
    // Ended by itself, successfully, within the time.
    bool endsWithExitCodeZero(int ms = 30000)
    {
        return m_process.waitForFinished(ms) && m_process.exitStatus() == QProcess::NormalExit &&
            m_process.exitCode() == 0;
    }
    void pause() { ::kill(pid_t(m_process.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(m_process.processId()), SIGCONT); }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        resume();
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QByteArray m_err;
};

// The name the running instance registered in the runtime folder.
QString registeredName(const QString &runtime)
{
    QFile file(QDir(runtime).filePath(os::sessionInstanceLocation(appId).key + QStringLiteral(".instance")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}

// The sockets bound to an abstract name: the listening one, and one more for each connection
// that waits to be accepted (or has been).
int socketsNamed(const QString &name)
{
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray suffix = " @" + name.toUtf8();
    int n = 0;
    for (const QByteArray &line : table.readAll().split('\n'))
        n += line.endsWith(suffix);
    return n;
}

sockaddr_un abstractAddress(const QString &name, socklen_t &size)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    memcpy(address.sun_path + 1, bytes.constData(), std::min<size_t>(bytes.size(), sizeof(address.sun_path) - 1));
    size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + bytes.size());
    return address;
}

// A process of another user (nobody) on the same machine, forked from this one; it makes only
// system calls, since this process has threads. What it does is told by its exit code.
class OtherUser
{
public:
    static constexpr uid_t id = 65534;

    // Connects to the abstract name, asks to come forward and waits 5 s for the answer.
    enum ClientExit { Answered = 0, NoAnswer = 1, NotConnected = 2, NotOtherUser = 3 };
    static OtherUser client(const QString &name)
    {
        socklen_t size = 0;
        const sockaddr_un address = abstractAddress(name, size);
        return OtherUser([address, size] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), size) != 0)
                return int(NotConnected);
            const char request[] = "activate\n";
            if (::write(fd, request, sizeof(request) - 1) != ssize_t(sizeof(request) - 1))
                return int(NoAnswer);
            char reply[8] = {};
            pollfd ready {fd, POLLIN, 0};
            const bool answered =
                ::poll(&ready, 1, 5000) == 1 && ::read(fd, reply, sizeof(reply)) == 3 && memcmp(reply, "ok\n", 3) == 0;
            return int(answered ? Answered : NoAnswer);
        });
    }

    // Listens under the abstract name and answers every request as the instance would; reports
    // on `ready` once it listens.
    static OtherUser server(const QString &name)
    {
        socklen_t size = 0;
        const sockaddr_un address = abstractAddress(name, size);
        return OtherUser([address, size] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), size) != 0 || ::listen(fd, 8) != 0)
                return 2;
            if (::write(s_ready, "l", 1) != 1)
                return 3;
            for (;;) {
                const int connection = ::accept(fd, nullptr, nullptr);
                char request[16];
                if (connection >= 0 && ::read(connection, request, sizeof(request)) > 0) {
                    // A client that has gone away meanwhile is no matter here.
                    [[maybe_unused]] const ssize_t sent = ::write(connection, "ok\n", 3);
                }
                ::close(connection);
            }
        });
    }

    OtherUser(OtherUser &&other) noexcept
        : m_pid(std::exchange(other.m_pid, -1)), m_ready(std::exchange(other.m_ready, -1))
    { }
    ~OtherUser()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_ready >= 0)
            ::close(m_ready);
    }

    // Whether it has reported that it is ready within the time.
    bool ready(int ms = 10000) const
    {
        pollfd fd {m_ready, POLLIN, 0};
        char c = 0;
        return ::poll(&fd, 1, ms) == 1 && ::read(m_ready, &c, 1) == 1;
    }
    // Its exit code once it has ended within the time; -1 if it did not.
    int exitCode(int ms = 15000)
    {
        QDeadlineTimer deadline(ms);
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (deadline.hasExpired())
                return -1;
            QThread::msleep(10);
        }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    template<typename Work>
    explicit OtherUser(Work work)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            s_ready = fds[1];
            if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0 || ::geteuid() != id)
                ::_exit(NotOtherUser);
            ::_exit(work());
        }
        ::close(fds[1]);
        m_ready = fds[0];
    }

    static inline int s_ready = -1;
    pid_t m_pid = -1;
    int m_ready = -1;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void locationsAreTheUsersAndTheDisplays_data();
    void locationsAreTheUsersAndTheDisplays();
    void aDoubleClickOnAColdStartLeavesOneWindow();
    void aSlowFirstStartIsWaitedFor();
    void anInstanceSlowToAnswer_data();
    void anInstanceSlowToAnswer();
    void anotherUsersRequestIsTurnedAway();
    void anotherUsersServerIsNotTheInstance();
    void anInstanceThatIsGoneIsReplaced_data();
    void anInstanceThatIsGoneIsReplaced();
    void theReplacedInstanceClosingLeavesTheReplacement();
    void anInstanceThatStepsAsideIsWaitedForAndNotAsked();
    void anyRuntimeFolder_data();
    void anyRuntimeFolder();

private:
    QProcessEnvironment environment() const;
    // A start that should find the running instance: it ends with 0 and the instance was asked once more.
    void checkAFurtherStartFinds(Start &instance);

    std::unique_ptr<QTemporaryDir> m_work;
    QString m_runtime;
    QString m_readOnlyMount;
};

void TestSingleInstance::init()
{
    // A runtime folder of this test's own (0700), so that no other instance is found, and an empty
    // cache folder: every start is a cold one.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_runtime = m_work->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_work->filePath(QStringLiteral("cache"))));
}

void TestSingleInstance::cleanup()
{
    if (!m_readOnlyMount.isEmpty())
        QProcess::execute(QStringLiteral("umount"), {m_readOnlyMount});
    m_readOnlyMount.clear();
    m_work.reset();
}

QProcessEnvironment TestSingleInstance::environment() const
{
    return QProcessEnvironment::systemEnvironment();
}

void TestSingleInstance::checkAFurtherStartFinds(Start &instance)
{
    const int before = instance.count(askedToComeForward);
    Start further(environment());
    QVERIFY2(further.endsWithExitCodeZero(), further.standardError().constData());
    QCOMPARE(further.count(answering), 0);
    QTRY_COMPARE(instance.count(askedToComeForward), before + 1);
    QCOMPARE(instance.process().state(), QProcess::Running);
}

void TestSingleInstance::locationsAreTheUsersAndTheDisplays_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::newRow("X11 display") << QByteArray("DISPLAY");
    QTest::newRow("Wayland display") << QByteArray("WAYLAND_DISPLAY");
}

void TestSingleInstance::locationsAreTheUsersAndTheDisplays()
{
    QFETCH(QByteArray, variable);
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", ":7");
    qputenv(variable.constData(), "one");
    const os::InstanceLocation one = os::sessionInstanceLocation(appId);
    QCOMPARE(os::sessionInstanceLocation(appId).key, one.key);
    QCOMPARE(one.folder, m_runtime);
    QVERIFY(one.key.startsWith(appId));

    qputenv(variable.constData(), "two");
    QVERIFY(os::sessionInstanceLocation(appId).key != one.key);
    QVERIFY(os::sessionInstanceLocation(QStringLiteral("org.example.Other")).key != one.key);
}

// Fonts and QML from a cold cache keep the first start busy for a while before its window exists.
void TestSingleInstance::aDoubleClickOnAColdStartLeavesOneWindow()
{
    Start first(environment());
    // Once it holds the start-up lock: a fixed head start is not enough on a loaded machine,
    // where the second start could take the lock first and the two swap roles.
    QVERIFY2(first.waitFor(isTheInstance), first.standardError().constData());
    Start second(environment());
    QVERIFY2(second.endsWithExitCodeZero(), second.standardError().constData());
    QCOMPARE(second.count(answering), 0);
    QTRY_COMPARE(first.count(askedToComeForward), 1);
    QCOMPARE(first.process().state(), QProcess::Running);
    QVERIFY2(first.warnings() == 0, first.standardError().constData());
}

void TestSingleInstance::aSlowFirstStartIsWaitedFor()
{
    Start first(environment());
    QVERIFY2(first.waitFor(isTheInstance), first.standardError().constData());
    first.pause(); // still loading: no window yet
    QVERIFY2(first.count(answering) == 0, "paused before its window showed");

    Start second(environment());
    QTest::qWait(3000);
    QCOMPARE(second.process().state(), QProcess::Running); // waiting, not replacing
    QCOMPARE(second.count(answering), 0);
    first.resume();

    QVERIFY2(second.endsWithExitCodeZero(), second.standardError().constData());
    QCOMPARE(second.count(answering), 0);
    QTRY_COMPARE(first.count(askedToComeForward), 1);
    QCOMPARE(first.process().state(), QProcess::Running);
}

void TestSingleInstance::anInstanceSlowToAnswer_data()
{
    QTest::addColumn<int>("answersAfterMs"); // -1: never
    QTest::newRow("answers after 1 s (a busy PC): it stays the instance") << 1000;
    QTest::newRow("hangs: it is replaced") << -1;
}

// The running instance is paused from the moment the second start has connected to it: it
// answers once resumed, or never.
void TestSingleInstance::anInstanceSlowToAnswer()
{
    QFETCH(int, answersAfterMs);
    Start first(environment());
    QVERIFY2(first.waitFor(answering), first.standardError().constData());
    const QString name = registeredName(m_runtime);
    QCOMPARE(socketsNamed(name), 1);
    first.pause(); // its window is up; it answers no one

    QElapsedTimer clock;
    clock.start();
    Start second(environment());
    QVERIFY2(QTest::qWaitFor([&] { return socketsNamed(name) == 2; }, 20000),
        qPrintable(QStringLiteral("waiting for the second start to connect to %1: %2 sockets, %3")
                .arg(name)
                .arg(socketsNamed(name))
                .arg(QString::fromLocal8Bit(second.standardError()))));
    if (answersAfterMs >= 0) {
        QTest::qWait(answersAfterMs);
        first.resume();
        QVERIFY2(second.endsWithExitCodeZero(), second.standardError().constData());
        QCOMPARE(second.count(answering), 0);
        QTRY_COMPARE(first.count(askedToComeForward), 1);
        return;
    }
    QVERIFY2(second.waitFor(answering, 10000), second.standardError().constData());
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(second.process().state(), QProcess::Running);
    QVERIFY2(second.standardError().contains("did not answer"), second.standardError().constData());
    checkAFurtherStartFinds(second);
}

// Abstract socket names are seen by every user of the machine (/proc/net/unix): on a shared PC,
// another account's request is not answered, and its server is not taken for the instance.
void TestSingleInstance::anotherUsersRequestIsTurnedAway()
{
    if (::geteuid() != 0)
        QSKIP("a process of another user needs root");
    Start instance(environment());
    QVERIFY2(instance.waitFor(answering), instance.standardError().constData());

    OtherUser client = OtherUser::client(registeredName(m_runtime));
    QCOMPARE(client.exitCode(), int(OtherUser::NoAnswer));
    QTest::qWait(200); // a request it acted on would have been logged by now
    QVERIFY2(instance.count(askedToComeForward) == 0, instance.standardError().constData());
    checkAFurtherStartFinds(instance); // this user's starts are still answered
}

void TestSingleInstance::anotherUsersServerIsNotTheInstance()
{
    if (::geteuid() != 0)
        QSKIP("a process of another user needs root");
    const os::InstanceLocation location = os::sessionInstanceLocation(appId);
    const QString name = location.key + QStringLiteral("-otheruser");
    OtherUser server = OtherUser::server(name);
    QVERIFY2(server.ready(), "the other user's server did not listen");
    QFile registration(QDir(m_runtime).filePath(location.key + QStringLiteral(".instance")));
    QVERIFY(registration.open(QIODevice::WriteOnly));
    registration.write(name.toUtf8() + '\n');
    registration.close();

    Start start(environment());
    QVERIFY2(start.waitFor(answering), start.standardError().constData());
    QVERIFY2(start.standardError().contains("is served by another user"), start.standardError().constData());
    QCOMPARE(start.process().state(), QProcess::Running);
    checkAFurtherStartFinds(start);
}

void TestSingleInstance::anInstanceThatIsGoneIsReplaced_data()
{
    QTest::addColumn<QByteArray>("killedOnceSaid");
    QTest::newRow("killed while loading: its lock file is left") << QByteArray(isTheInstance);
    QTest::newRow("killed once up: its registration is left") << QByteArray(answering);
}

void TestSingleInstance::anInstanceThatIsGoneIsReplaced()
{
    QFETCH(QByteArray, killedOnceSaid);
    Start first(environment());
    QVERIFY2(first.waitFor(killedOnceSaid.constData()), first.standardError().constData());
    first.process().kill();
    first.process().waitForFinished();

    Start second(environment());
    QVERIFY2(second.waitFor(answering, 20000), second.standardError().constData());
    QCOMPARE(second.warnings(), 0);
    checkAFurtherStartFinds(second);
}

// The instance that hangs here is this test process, which does not run its event loop while the
// executable replaces it, and then closes as an application does.
void TestSingleInstance::theReplacedInstanceClosingLeavesTheReplacement()
{
    auto hung = std::make_unique<os::SingleInstance>(os::sessionInstanceLocation(appId));
    QVERIFY(!hung->askRunningInstanceToComeForward());
    QVERIFY(hung->listen());

    Start replacement(environment());
    QDeadlineTimer deadline(20s);
    while (replacement.count(answering) == 0 && replacement.process().state() == QProcess::Running &&
        !deadline.hasExpired())
        replacement.process().waitForReadyRead(100); // dispatches nothing else: `hung` cannot answer
    QVERIFY2(replacement.count(answering) == 1, replacement.standardError().constData());

    hung.reset();
    checkAFurtherStartFinds(replacement);
}

// As a start whose graphics fail hands over to one of its own: the next start neither asks it nor
// becomes a second instance beside it, and answers once it has gone.
void TestSingleInstance::anInstanceThatStepsAsideIsWaitedForAndNotAsked()
{
    auto old = std::make_unique<os::SingleInstance>(os::sessionInstanceLocation(appId));
    QVERIFY(!old->askRunningInstanceToComeForward());
    QVERIFY(old->listen());
    QSignalSpy asked(old.get(), &os::SingleInstance::activationRequested);
    old->stepAside();

    Start next(environment());
    QTest::qWait(1500); // `old` would answer here, were it still listening
    QCOMPARE(asked.count(), 0);
    QCOMPARE(next.count(answering), 0);
    QCOMPARE(next.process().state(), QProcess::Running);

    old.reset();
    QTRY_COMPARE_WITH_TIMEOUT(next.count(answering), 1, 20000);
    checkAFurtherStartFinds(next);
}

void TestSingleInstance::anyRuntimeFolder_data()
{
    QTest::addColumn<QString>("folder"); // relative to the test's folder; "-": not set
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QByteArray>("warning"); // the one warning, if any
    QTest::addColumn<bool>("findsTheInstance");

    // Longer than a socket path can be (107 bytes).
    QTest::newRow("150 characters") << QStringLiteral("long") << false << QByteArray() << true;
    QTest::newRow("not set") << QStringLiteral("-") << false << QByteArray("XDG_RUNTIME_DIR is not set") << false;
    QTest::newRow("read-only") << QStringLiteral("read-only") << true << QByteArray("cannot create a lock file")
                               << false;
}

void TestSingleInstance::anyRuntimeFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, readOnly);
    QFETCH(QByteArray, warning);
    QFETCH(bool, findsTheInstance);

    if (folder == u"-") {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        QString path = m_work->filePath(folder);
        if (folder == u"long") {
            while (path.size() < 150)
                path += QStringLiteral("/%1").arg(QString(std::min<qsizetype>(40, 150 - path.size() - 1), u'r'));
            QCOMPARE(path.size(), 150);
        }
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        if (readOnly) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            if (QFile(QDir(path).filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly)) {
                // Permissions do not stop root: a read-only file system does.
                QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                 QStringLiteral("ro,size=64k,mode=0700"), QStringLiteral("tmpfs"), path}),
                    0);
                m_readOnlyMount = path;
            }
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    }

    Start first(environment());
    if (findsTheInstance) {
        QVERIFY2(first.waitFor(answering), first.standardError().constData());
        checkAFurtherStartFinds(first);
    } else {
        QVERIFY2(first.waitFor(warning.constData()), first.standardError().constData());
        Start second(environment());
        QVERIFY2(second.waitFor(warning.constData()), second.standardError().constData());
        QVERIFY(!second.process().waitForFinished(3000)); // runs on, alone
        QVERIFY2(second.warnings() == 1, second.standardError().constData());
    }
    QCOMPARE(first.process().state(), QProcess::Running);
    QCOMPARE(first.count(answering), findsTheInstance ? 1 : 0);
    QVERIFY2(first.warnings() == (warning.isEmpty() ? 0 : 1), first.standardError().constData());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
