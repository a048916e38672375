/*
 * Tests the opener from createDesktopUrlOpener() against shell scripts that pose as the desktop's
 * helper programs. Each test builds a FakeXdg before it asks for an opener, writes the scripts it
 * needs, and runs the returned task to its end with awaitTask. What xdg-open was given comes back
 * through a file that the script leaves beside itself. The fake swaps the process-wide PATH and
 * puts it back when the test function ends.
 */
#include "platform/url_opener.h"
#include "support/await_task.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace platform;
using testing_support::awaitTask;
using namespace std::chrono_literals;

namespace {

const QString address = QStringLiteral("https://plenvik.example");

// Fake xdg-utils first on PATH: each script is a shell snippet; xdg-open records its arguments.
class FakeXdg
{
public:
    // PATH holds only the fakes and the few tools they use, so the real xdg-utils stay out.
    FakeXdg()
    {
        m_savedPath = qgetenv("PATH");
        QDir(m_dir.path()).mkdir(QStringLiteral("tools"));
        // The scripts start through /bin/sh by its full path, but dirname and sleep are looked up
        // on PATH; a script that uses another external program needs it linked here too.
        for (const char *tool : {"dirname", "sleep"})
            QFile::link(QStringLiteral("/usr/bin/") + QLatin1String(tool),
                m_dir.filePath(QStringLiteral("tools/") + QLatin1String(tool)));
        qputenv("PATH", QFile::encodeName(m_dir.path() + u':' + m_dir.filePath(QStringLiteral("tools"))));
    }
    ~FakeXdg() { qputenv("PATH", m_savedPath); }

    void script(const QString &name, const QByteArray &body)
    {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The arguments xdg-open received, one per line, or null if it never ran.
    QByteArray openedWith() const
    {
        QFile file(path(QStringLiteral("opened")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_savedPath;
};

// Quoting "$@" keeps each argument whole, and printf repeats its format for each: the arguments "a
// b" and "c" give two lines, not three. The path in $0 puts the file next to the script whatever
// the working directory is.
const QByteArray recordArguments = "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened\"";

} // namespace

class TestXdgUrlOpener : public QObject
{
    Q_OBJECT

private slots:
    void canOpen_data();
    void canOpen();
    void opensExactlyTheAddress_data();
    void opensExactlyTheAddress();
    void openReportsTheExitStatus();
    void hungHelperIsAFailureWithinTheLimit_data();
    void hungHelperIsAFailureWithinTheLimit();
};

void TestXdgUrlOpener::canOpen_data()
{
    QTest::addColumn<QByteArray>("xdgMime");
    QTest::addColumn<bool>("xdgOpenPresent");
    QTest::addColumn<bool>("answer");

    QTest::newRow("handler named") << QByteArray("echo firefox-esr.desktop") << true << true;
    QTest::newRow("no handler") << QByteArray("exit 0") << true << false;
    QTest::newRow("only blank output") << QByteArray("echo '  '") << true << false;
    // The script prints a name and still fails, so the exit status has to outweigh the output.
    QTest::newRow("xdg-mime fails") << QByteArray("echo oops; exit 4") << true << false;
    QTest::newRow("xdg-open missing") << QByteArray("echo firefox-esr.desktop") << false << false;
    // A null body, unlike an empty one, tells canOpen() to write no xdg-mime at all.
    QTest::newRow("xdg-mime missing") << QByteArray() << true << false;
}

void TestXdgUrlOpener::canOpen()
{
    QFETCH(QByteArray, xdgMime);
    QFETCH(bool, xdgOpenPresent);
    QFETCH(bool, answer);

    FakeXdg xdg;
    // A question other than the expected one exits with 9 before the row's own script runs, so
    // "handler named" passes only if the query was worded exactly so.
    if (!xdgMime.isNull())
        xdg.script(
            QStringLiteral("xdg-mime"), "[ \"$*\" = 'query default x-scheme-handler/https' ] || exit 9\n" + xdgMime);
    if (xdgOpenPresent)
        xdg.script(QStringLiteral("xdg-open"), recordArguments);

    auto opener = createDesktopUrlOpener();
    QCOMPARE(awaitTask(opener->canOpen(address)), answer);
    QVERIFY2(xdg.openedWith().isNull(), "asking must not open anything");
}

void TestXdgUrlOpener::opensExactlyTheAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("platform address") << address;
    // Passed as data: a shell would run the substitutions and split the words.
    QTest::newRow("shell characters stay inert") << QStringLiteral("https://x.example/$(touch pwned) `id`;a&b|c");
}

void TestXdgUrlOpener::opensExactlyTheAddress()
{
    QFETCH(QString, url);
    FakeXdg xdg;
    xdg.script(QStringLiteral("xdg-mime"), "echo browser.desktop");
    xdg.script(QStringLiteral("xdg-open"), recordArguments);

    auto opener = createDesktopUrlOpener();
    QVERIFY(awaitTask(opener->open(url, LaunchMode::ExternalApplication)));
    QCOMPARE(xdg.openedWith(), url.toUtf8() + '\n');
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    QVERIFY(!QFile::exists(xdg.path(QStringLiteral("pwned"))));
}

void TestXdgUrlOpener::openReportsTheExitStatus()
{
    FakeXdg xdg;
    // The arguments are recorded before the failing exit, which shows that the false result comes
    // from status 3 and not from a helper that never started.
    xdg.script(QStringLiteral("xdg-open"), recordArguments + "\nexit 3");
    auto opener = createDesktopUrlOpener();
    QCOMPARE(awaitTask(opener->open(address, LaunchMode::ExternalApplication)), false);
    QCOMPARE(xdg.openedWith(), address.toUtf8() + '\n');
}

void TestXdgUrlOpener::hungHelperIsAFailureWithinTheLimit_data()
{
    QTest::addColumn<bool>("asking");
    QTest::newRow("can-open") << true;
    QTest::newRow("open") << false;
}

void TestXdgUrlOpener::hungHelperIsAFailureWithinTheLimit()
{
    QFETCH(bool, asking);
    FakeXdg xdg;
    // With exec the shell becomes the sleep itself, so ending the started process leaves no child
    // behind.
    xdg.script(QStringLiteral("xdg-mime"), "exec sleep 600");
    xdg.script(QStringLiteral("xdg-open"), "exec sleep 600");
    auto opener = createDesktopUrlOpener({.canOpen = 300ms, .open = 300ms});

    // The UI thread keeps running meanwhile.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);

    QElapsedTimer clock;
    clock.start();
    QString failure;
    // If the call returns instead of throwing, the failure text stays empty and the checks on it
    // fail.
    try {
        if (asking)
            awaitTask(opener->canOpen(address));
        else
            awaitTask(opener->open(address, LaunchMode::ExternalApplication));
    } catch (const UrlOpenerError &e) {
        failure = QString::fromUtf8(e.what());
    }
    QVERIFY2(failure.contains(asking ? u"xdg-mime" : u"xdg-open"), qPrintable(failure));
    QVERIFY2(failure.contains(u"did not finish"), qPrintable(failure));
    QVERIFY(clock.elapsed() < 5000);
    // The ticker fires only while the event loop runs: a 300 ms wait has room for about 15 ticks
    // of 20 ms, a blocked thread for almost none.
    QVERIFY(ticks > 3);
}

QTEST_GUILESS_MAIN(TestXdgUrlOpener)
#include "tst_xdg_url_opener.moc"
