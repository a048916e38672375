#include "os/blocking_url_opener.h"
#include "support/await_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <semaphore>
#include <vector>

using namespace os;
using testing_support::awaitTask;
using namespace std::chrono_literals;

namespace {

const QUrl address(QStringLiteral("https://plenvik.example"));

struct Outcome {
    bool answer = false;
    Qt::HANDLE resumedOn = nullptr;
};

// Where the asking coroutine continues after the answer, besides the answer itself.
QCoro::Task<Outcome> observe(QCoro::Task<bool> task)
{
    Outcome outcome;
    outcome.answer = co_await std::move(task);
    outcome.resumedOn = QThread::currentThreadId();
    co_return outcome;
}

QCoro::Task<bool> operation(UrlOpener &opener, const QString &which, const QUrl &url)
{
    return which == QLatin1String("canOpen") ? opener.canOpen(url) : opener.open(url);
}

// Both calls behave alike; the table says which one is asked.
BlockingUrlCalls both(const std::function<bool(const QUrl &)> &call)
{
    BlockingUrlCalls calls;
    calls.canOpen = call;
    calls.open = call;
    return calls;
}

} // namespace

class TestBlockingUrlOpener : public QObject
{
    Q_OBJECT

private slots:
    void answersFromAWorkerThread_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("answer");
        for (const char *which : {"canOpen", "open"})
            for (bool answer : {true, false})
                QTest::addRow("%s answers %s", which, answer ? "true" : "false")
                    << QString::fromLatin1(which) << answer;
    }
    void answersFromAWorkerThread()
    {
        QFETCH(QString, which);
        QFETCH(bool, answer);
        std::atomic<Qt::HANDLE> calledOn = nullptr;
        QUrl received;
        BlockingUrlOpener opener(both([&](const QUrl &url) {
            calledOn = QThread::currentThreadId();
            received = url;
            return answer;
        }),
            {});

        const Outcome outcome = awaitTask(observe(operation(opener, which, address)));

        QCOMPARE(outcome.answer, answer);
        QCOMPARE(received, address);
        QVERIFY(calledOn.load() != nullptr);
        QVERIFY2(calledOn.load() != QThread::currentThreadId(), "the call blocked the UI thread");
        QCOMPARE(outcome.resumedOn, QThread::currentThreadId());
    }

    void aThrowingCallIsAReportedFailure_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("standardException");
        QTest::addColumn<QString>("message");
        for (const char *which : {"canOpen", "open"}) {
            QTest::addRow("%s, std::system_error", which)
                << QString::fromLatin1(which) << true << QStringLiteral("ShellExecuteW");
            QTest::addRow("%s, something else", which)
                << QString::fromLatin1(which) << false << QStringLiteral("the system call failed");
        }
    }
    void aThrowingCallIsAReportedFailure()
    {
        QFETCH(QString, which);
        QFETCH(bool, standardException);
        QFETCH(QString, message);
        BlockingUrlOpener opener(both([&](const QUrl &) -> bool {
            if (standardException)
                throw std::system_error(5, std::system_category(), "ShellExecuteW");
            throw 42;
        }),
            {});

        try {
            awaitTask(operation(opener, which, address));
            QFAIL("the failure was not reported");
        } catch (const UrlOpenerError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
        }
    }

    // A shell call that never returns must not hang the action or the UI. Each call has a limit
    // of its own, held against the clock: the two differ, so a hung can-open that waited for
    // open's limit (or the other way round), or far too long, shows in the time waited. The
    // bounds allow for a loaded machine: never before the limit (a coarse timer may fire 5% early),
    // and for can-open, always before open's limit.
    void aHungCallEndsAtItsLimitWhileTheUiRuns_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("atLeastMs");
        QTest::addColumn<int>("belowMs");
        QTest::newRow("canOpen, 150 ms") << QStringLiteral("canOpen")
                                         << QStringLiteral("can-open did not return within 150 ms") << 142 << 750;
        QTest::newRow("open, 750 ms") << QStringLiteral("open") << QStringLiteral("open did not return within 750 ms")
                                      << 712 << 3000;
    }
    void aHungCallEndsAtItsLimitWhileTheUiRuns()
    {
        QFETCH(QString, which);
        QFETCH(QString, message);
        QFETCH(int, atLeastMs);
        QFETCH(int, belowMs);
        auto release = std::make_shared<std::binary_semaphore>(0);
        auto returned = std::make_shared<std::binary_semaphore>(0);
        DesktopUrlOpenerLimits limits;
        limits.canOpen = 150ms;
        limits.open = 750ms;
        BlockingUrlOpener opener(both([release, returned](const QUrl &) {
            release->acquire();
            returned->release();
            return true;
        }),
            limits);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(10);

        QElapsedTimer clock;
        clock.start();
        try {
            awaitTask(operation(opener, which, address));
            QFAIL("a hung call was not reported");
        } catch (const UrlOpenerError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
        }
        const qint64 waited = clock.elapsed();
        QVERIFY2(waited >= atLeastMs, qPrintable(QStringLiteral("ended after %1 ms").arg(waited)));
        QVERIFY2(waited < belowMs, qPrintable(QStringLiteral("ended after %1 ms").arg(waited)));
        QVERIFY2(ticks >= 5, qPrintable(QStringLiteral("the UI thread ran only %1 timer ticks").arg(ticks)));

        // The late answer is dropped without harm.
        release->release();
        QVERIFY(returned->try_acquire_for(5s));
        QTest::qWait(20);
    }

    // What a press waits for at most, on both systems.
    void theShippedLimits()
    {
        const DesktopUrlOpenerLimits limits;
        QCOMPARE(limits.canOpen, 5000ms);
        QCOMPARE(limits.open, 20000ms);
    }

    void anOpenerDestroyedMidCallStillDeliversTheAnswer()
    {
        auto release = std::make_shared<std::binary_semaphore>(0);
        auto opener = std::make_unique<BlockingUrlOpener>(both([release](const QUrl &) {
            release->acquire();
            return true;
        }),
            DesktopUrlOpenerLimits {});
        QCoro::Task<bool> task = opener->canOpen(address);
        opener.reset();
        release->release();
        QVERIFY(awaitTask(std::move(task)));
    }

    void overlappingOperationsRunSideBySide()
    {
        // Several operations at once each get their own thread and their own answer.
        std::atomic<int> inFlight = 0;
        std::atomic<int> most = 0;
        BlockingUrlOpener opener(both([&](const QUrl &url) {
            const int now = ++inFlight;
            most = std::max(most.load(), now);
            QThread::msleep(50);
            --inFlight;
            return url.toString().endsWith(u'1');
        }),
            {});
        std::vector<QCoro::Task<bool>> tasks;
        for (int i = 0; i < 4; ++i)
            tasks.push_back(opener.canOpen(QUrl(address.toString() + QString::number(i))));
        QList<bool> answers;
        for (QCoro::Task<bool> &task : tasks)
            answers.append(awaitTask(std::move(task)));
        QCOMPARE(answers, (QList<bool> {false, true, false, false}));
        QVERIFY2(most.load() > 1, "the operations ran one after another");
    }

    // Preparing loads, away from the asking thread, what the first call would wait for; if that
    // fails, the calls still run and load it themselves.
    void prepareRunsAwayFromTheCallerAndAnyOutcomeLeavesTheCallsWorking_data()
    {
        QTest::addColumn<bool>("prepareThrows");
        QTest::newRow("preparation succeeds") << false;
        QTest::newRow("preparation throws") << true;
    }
    void prepareRunsAwayFromTheCallerAndAnyOutcomeLeavesTheCallsWorking()
    {
        QFETCH(bool, prepareThrows);
        std::atomic<Qt::HANDLE> preparedOn = nullptr;
        QUrl prepared;
        BlockingUrlCalls calls = both([](const QUrl &) { return true; });
        calls.prepare = [&](const QUrl &url) {
            prepared = url;
            preparedOn = QThread::currentThreadId();
            if (prepareThrows)
                throw std::runtime_error("no session bus");
        };
        BlockingUrlOpener opener(calls, {});

        opener.prepare(address);

        QTRY_VERIFY(preparedOn.load() != nullptr);
        QVERIFY2(preparedOn.load() != QThread::currentThreadId(), "the preparation blocked the UI thread");
        QCOMPARE(prepared, address);
        QVERIFY(awaitTask(opener.canOpen(address)));
        QVERIFY(awaitTask(opener.open(address)));
    }

    // Once prepared, a press hands its call to a thread that is already waiting: no thread is
    // started on the way from the press to the shell, however long after the last call it
    // comes (Qt lets an idle pool thread go after 30 s unless told otherwise).
    void aPreparedOpenerStartsNoThreadForACall_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("canOpen") << QStringLiteral("canOpen");
        QTest::newRow("open") << QStringLiteral("open");
    }
    void aPreparedOpenerStartsNoThreadForACall()
    {
        QFETCH(QString, which);
        const QDir tasks(QStringLiteral("/proc/self/task"));
        if (!tasks.exists())
            QSKIP("counts threads through /proc");
        const auto threads = [&tasks] { return tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
        std::atomic<bool> prepared = false;
        std::atomic<qsizetype> threadsDuringCall = 0;
        BlockingUrlCalls calls = both([&](const QUrl &) {
            threadsDuringCall = threads();
            return true;
        });
        calls.prepare = [&](const QUrl &) { prepared = true; };
        BlockingUrlOpener opener(calls, {});
        opener.prepare(address);
        QTRY_VERIFY(prepared.load());
        QTest::qWait(20); // the preparing thread goes back to waiting

        const qsizetype before = threads();
        QVERIFY(awaitTask(operation(opener, which, address)));

        QCOMPARE(threadsDuringCall.load(), before);
        QCOMPARE(blockingCallWorkers().expiryTimeout(), -1);
    }

    // Only URLs for another application reach the shell; a path would be run or opened as a file.
    void externalUrls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("external");
        QTest::newRow("https address") << QStringLiteral("https://plenvik.uz") << true;
        QTest::newRow("with port and query") << QStringLiteral("https://example.test:8443/?a=1&b=2") << true;
        QTest::newRow("mailto") << QStringLiteral("mailto:someone@example.test") << true;
        QTest::newRow("drive path") << QStringLiteral("C:\\Windows\\System32\\calc.exe") << false;
        QTest::newRow("drive path, forward slashes") << QStringLiteral("C:/Windows/notepad.exe") << false;
        QTest::newRow("file URL") << QStringLiteral("file:///C:/Windows/notepad.exe") << false;
        QTest::newRow("FILE URL, upper case") << QStringLiteral("FILE:///C:/Windows/notepad.exe") << false;
        QTest::newRow("relative path") << QStringLiteral("calc.exe") << false;
        QTest::newRow("UNC path") << QStringLiteral("\\\\server\\share\\setup.exe") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("invalid") << QStringLiteral("https://exa mple.test") << false;
    }
    void externalUrls()
    {
        QFETCH(QString, text);
        QFETCH(bool, external);
        QCOMPARE(isExternalUrl(QUrl(text, QUrl::StrictMode)), external); // parsed as callers do
    }
};

QTEST_GUILESS_MAIN(TestBlockingUrlOpener)
#include "tst_blocking_url_opener.moc"
