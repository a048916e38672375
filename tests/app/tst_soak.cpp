// Long use of the home screen: many presses of the primary button while earlier ones still wait
// for the opener, and many openings of the about dialog. Everything started finishes, and the
// window and its object tree end where they started, and the heap stops growing.

#include "support/fake_url_opener.h"
#include "support/home_view.h"

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <QCryptographicHash>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KitPlugin)
Q_IMPORT_QML_PLUGIN(KitImplPlugin)
Q_IMPORT_QML_PLUGIN(PlenvikAppPlugin)

using namespace std::chrono_literals;
using testing_support::answersAfter;
using testing_support::centreOf;

namespace {

// The heap in use, as the C library counts it; AddressSanitizer's allocator counts otherwise,
// and LeakSanitizer checks for leaks there instead.
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
constexpr bool heapCounted = false;
long heapInUse()
{
    return 0;
}
#else
constexpr bool heapCounted = true;
long heapInUse()
{
    return long(mallinfo2().uordblks);
}
#endif

// The heap a bare QObject takes (with its private part): what a press or a dialog that left one
// object behind would add each time.
long heapPerObject()
{
    constexpr int count = 1000;
    std::vector<std::unique_ptr<QObject>> objects;
    objects.reserve(count);
    const long start = heapInUse();
    for (int i = 0; i < count; ++i)
        objects.push_back(std::make_unique<QObject>());
    return (heapInUse() - start) / count;
}

// The heap grows in the first rounds while the engine's and toolkit's caches and the allocator
// settle (up to 50 kB a round, for some five rounds of 1000 presses), then by a few kB a round
// at most. A leak adds the same every round and never settles: rounds go on until one grows
// the heap by no more than this, and fail after mostRounds. One object kept per press or dialog
// exceeds it twice over, and ten times for presses (checked in initTestCase).
constexpr long settledRoundGrowth = 12 * 1024;
constexpr int mostRounds = 12;
constexpr int pressesPerRound = 1000;
constexpr int dialogsPerRound = 200;

int itemCount(const QQuickItem *item)
{
    int n = 1;
    for (const QQuickItem *child : item->childItems())
        n += itemCount(child);
    return n;
}

// What must be back where it was after a soak.
struct Footprint {
    QByteArray screen; // digest of the window's pixels
    int items = 0; // in the window, the popups' overlay included
    int objects = 0; // QObjects under the window
    long heap = 0; // bytes
};

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void thousandPressesAllFinish();
    void aboutDialogOpensAndClosesTwoHundredTimes();

private:
    Footprint footprint();
    void pressOpen(int times);
    QObject *aboutDialog() const;
    bool aboutCycle(int round);
    void compareFootprints(const Footprint &before, const Footprint &after);
    void soakUntilSettled(int roundSize, const std::function<void()> &round);

    testing_support::FakeUrlOpener *m_opener = nullptr;
    std::unique_ptr<QQuickView> m_view;
};

void TestSoak::initTestCase()
{
    m_opener = testing_support::registerFakeUrlOpener();
    m_opener->canOpenAnswer = answersAfter(15ms);
    m_opener->openAnswer = answersAfter(15ms);
    m_view = testing_support::showHomeView();
    QVERIFY(m_view);
    if (heapCounted) {
        const long perObject = heapPerObject();
        qInfo("a QObject takes %ld bytes of heap", perObject);
        QVERIFY2(std::min(pressesPerRound, dialogsPerRound) * perObject >= 2 * settledRoundGrowth,
            "a round that left one object per press or dialog would pass for settled");
    }
}

void TestSoak::cleanupTestCase()
{
    m_view.reset();
    os::UrlOpener::setInstance(nullptr);
}

Footprint TestSoak::footprint()
{
    QTest::mouseMove(m_view.get(), QPoint(2, 2)); // nothing hovered
    // The engine and renderer hold some 100 kB now and then and let it go again a moment later;
    // the least in use over a few settled moments is what stays.
    long heap = std::numeric_limits<long>::max();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_view->engine()->collectGarbage();
        QTest::qWait(20);
        heap = std::min(heap, heapInUse());
    }
    Footprint f;
    f.heap = heap; // before the grab, whose image is on the heap too
    f.items = itemCount(m_view->contentItem());
    f.objects = int(m_view->findChildren<QObject *>().size());
    const QImage screen = m_view->grabWindow().convertToFormat(QImage::Format_RGB32);
    f.screen =
        QCryptographicHash::hash(QByteArrayView(screen.constBits(), screen.sizeInBytes()), QCryptographicHash::Sha256);
    return f;
}

void TestSoak::compareFootprints(const Footprint &before, const Footprint &after)
{
    QVERIFY2(after.screen == before.screen, "the screen changed");
    QCOMPARE(after.items, before.items);
    QCOMPARE(after.objects, before.objects);
}

// Runs rounds (after a first one that has settled the caches) until the heap stops growing: each
// round must leave screen and objects as they were, and one of them the heap within
// settledRoundGrowth of where the round before left it.
void TestSoak::soakUntilSettled(int roundSize, const std::function<void()> &round)
{
    round();
    if (QTest::currentTestFailed())
        return;
    const Footprint before = footprint();
    long heap = before.heap;
    QStringList growths;
    for (int i = 0; i < mostRounds; ++i) {
        round();
        if (QTest::currentTestFailed())
            return;
        const Footprint after = footprint();
        compareFootprints(before, after);
        if (QTest::currentTestFailed())
            return;
        const long grown = after.heap - heap;
        heap = after.heap;
        growths << QString::number(grown);
        if (!heapCounted || grown <= settledRoundGrowth) {
            qInfo("heap growth per round of %d, in bytes: %s", roundSize, qPrintable(growths.join(u", ")));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("the heap grew in each of %1 rounds of %2, by %3 bytes")
            .arg(mostRounds)
            .arg(roundSize)
            .arg(growths.join(u", "))));
}

// Clicks the primary button `times` times in a row, without waiting for any answer.
void TestSoak::pressOpen(int times)
{
    const QPoint button = centreOf(m_view->rootObject(), "openButton");
    QVERIFY(button.x() >= 0);
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, button);
}

void TestSoak::thousandPressesAllFinish()
{
    soakUntilSettled(pressesPerRound, [&] {
        m_opener->answered = 0;
        m_opener->mostPending = 0;
        m_opener->canOpenCalls.clear();
        m_opener->openCalls.clear();
        pressOpen(pressesPerRound);
        // each press: can-open, then open
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->answered, 2 * pressesPerRound, 30000);
        QCOMPARE(m_opener->canOpenCalls.size(), pressesPerRound);
        QCOMPARE(m_opener->openCalls.size(), pressesPerRound);
        QCOMPARE(m_opener->pending, 0);
        QVERIFY2(m_opener->mostPending >= 20,
            qPrintable(QStringLiteral("only %1 actions were in flight at once").arg(m_opener->mostPending)));
    });
}

QObject *TestSoak::aboutDialog() const
{
    return m_view->contentItem()->findChild<QObject *>(QStringLiteral("aboutDialog"));
}

// Opens the about dialog and closes it one of three ways; true once it is gone again.
bool TestSoak::aboutCycle(int round)
{
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(m_view->rootObject(), "aboutButton"));
    QObject *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = aboutDialog()) && dialog->property("opened").toBool(); }))
        return false;
    switch (round % 3) {
    case 0:
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        break;
    case 1: {
        const auto *close = dialog->findChild<QQuickItem *>(QStringLiteral("closeButton"));
        if (!close)
            return false;
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
            close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        break;
    }
    default:
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(5, 5)); // outside the dialog
    }
    return QTest::qWaitFor([&] { return !aboutDialog(); });
}

void TestSoak::aboutDialogOpensAndClosesTwoHundredTimes()
{
    // The counts do see a dialog that stays.
    const Footprint closed = footprint();
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(m_view->rootObject(), "aboutButton"));
    QTRY_VERIFY(aboutDialog());
    QVERIFY(int(m_view->findChildren<QObject *>().size()) > closed.objects);
    QVERIFY(itemCount(m_view->contentItem()) > closed.items);
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    QTRY_VERIFY(!aboutDialog());

    soakUntilSettled(dialogsPerRound, [&] {
        for (int round = 0; round < dialogsPerRound; ++round)
            QVERIFY2(aboutCycle(round), qPrintable(QStringLiteral("dialog %1").arg(round)));
    });
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
