/*
 * Starts the open-web action against a fake URL opener and checks which calls the opener receives,
 * how often, and which failures surface as warnings. A test sets the fake's answers before it
 * starts an action, then lets the event loop run until the recorded calls match, since answers may
 * arrive later.
 */
#include "app/desktop_home_actions.h"
#include "support/fake_url_opener.h"

#include "product.h"

#include <QRegularExpression>
#include <QTest>

using namespace plenvik;
using namespace std::chrono_literals;
using testing_support::answers;
using testing_support::answersAfter;
using testing_support::fails;
using testing_support::FakeAnswer;
using testing_support::registerFakeUrlOpener;

class TestOpenWeb : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and data row, because Qt drops the setting after each. A
    // warning fails the test unless ignoreMessage() announced it.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void onePress_data();
    void onePress();
    void doublePressRunsTwoIndependentActions();
    void withoutAnOpenerTheFailureIsReported();
};

void TestOpenWeb::onePress_data()
{
    QTest::addColumn<FakeAnswer>("canOpen");
    QTest::addColumn<FakeAnswer>("open");
    // How many open calls the first press should cause; 0 where the can-open step refuses or
    // fails.
    QTest::addColumn<int>("opens");
    QTest::addColumn<QString>("reported"); // the diagnostic line expected, as a pattern

    QTest::newRow("can open: opens once, externally") << answers(true) << answers(true) << 1 << QString();
    QTest::newRow("cannot open: nothing happens") << answers(false) << answers(true) << 0 << QString();
    QTest::newRow("open answers false: ignored") << answers(true) << answers(false) << 1 << QString();
    QTest::newRow("can-open fails: reported, not opened")
        << fails(QStringLiteral("handler service unreachable")) << answers(true) << 0
        << QStringLiteral("^Unhandled asynchronous error: handler service unreachable$");
    QTest::newRow("open fails: reported")
        << answers(true) << fails(QStringLiteral("the system refused the address")) << 1
        << QStringLiteral("^Unhandled asynchronous error: the system refused the address$");
    QTest::newRow("answers arrive later") << answersAfter(20ms) << answersAfter(20ms) << 1 << QString();
}

void TestOpenWeb::onePress()
{
    QFETCH(FakeAnswer, canOpen);
    QFETCH(FakeAnswer, open);
    QFETCH(int, opens);
    QFETCH(QString, reported);

    auto *opener = registerFakeUrlOpener();
    opener->canOpenAnswer = canOpen;
    opener->openAnswer = open;
    // Must precede the action. It also demands the message: the test fails if the warning never
    // comes.
    if (!reported.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(reported));

    DesktopHomeActions actions;
    actions.startOpenWeb();
    QTRY_COMPARE(opener->canOpenCalls, QStringList {plenvik::Product::platformAddress()});
    // Where 0 is expected this passes at once, so the wait and second comparison below are what
    // show that no open follows.
    QTRY_COMPARE(opener->openCalls.size(), opens);
    QTest::qWait(open.delay.count() + 20); // the action has ended; a stray second open would show
    QCOMPARE(opener->openCalls.size(), opens);
    for (const QString &url : opener->openCalls)
        QCOMPARE(url, plenvik::Product::platformAddress()); // the text the home card shows

    // Whatever happened, the next press starts afresh and works.
    opener->canOpenAnswer = answers(true);
    // The same actions object and fake are used again, so a state left behind by the first press
    // would show. A row with 0 opens now reaches 1, one with 1 reaches 2.
    opener->openAnswer = answers(true);
    actions.startOpenWeb();
    QTRY_COMPARE(opener->openCalls.size(), opens + 1);
    QCOMPARE(opener->canOpenCalls.size(), 2);
}

void TestOpenWeb::doublePressRunsTwoIndependentActions()
{
    auto *opener = registerFakeUrlOpener();
    opener->canOpenAnswer = answersAfter(50ms);
    opener->openAnswer = answersAfter(50ms);

    DesktopHomeActions actions;
    actions.startOpenWeb();
    actions.startOpenWeb(); // while the first still waits
    // Compared without waiting: both can-open calls are made inside startOpenWeb() itself, and no
    // event loop has run yet to deliver an answer.
    QCOMPARE(opener->canOpenCalls.size(), 2);
    QCOMPARE(opener->openCalls.size(), 0);
    QTRY_COMPARE(opener->openCalls.size(), 2);
    // Two presses with two answers each, one for can-open and one for open.
    QTRY_COMPARE(opener->answered, 4); // both actions end before the next test replaces the fake
}

void TestOpenWeb::withoutAnOpenerTheFailureIsReported()
{
    // The other tests register a fake of their own, so this null does not reach them.
    os::UrlOpener::setInstance(nullptr);
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^Unhandled asynchronous error: .*no URL opener is registered$")));
    DesktopHomeActions actions;
    // Nothing waits afterwards, so the warning has to be printed before this call returns.
    actions.startOpenWeb();
}

QTEST_GUILESS_MAIN(TestOpenWeb)
#include "tst_open_web.moc"
