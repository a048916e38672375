// Long use of the home screen: many presses of the primary button while earlier ones still wait
// for the opener, and many openings of the about dialog. Everything started finishes, and the
// window, its object tree and the process's memory end where they started.

#include "support/fake_url_opener.h"
#include "support/home_view.h"

#include <malloc.h>

#include <algorithm>
#include <limits>

#include <QCryptographicHash>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KitPlugin)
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

// How much more heap may be in use after a soak than before it, after a first round: caches
// still settling (10 to 20 kB seen), not leaks (a few hundred bytes kept per press or dialog
// exceed it; LeakSanitizer finds what nothing points to any more).
constexpr long heapGrowthLimit = 64 * 1024;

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
}

void TestSoak::cleanupTestCase()
{
    m_view.reset();
    platform::UrlOpener::setInstance(nullptr);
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
    if (heapCounted) {
        const long grown = after.heap - before.heap;
        qInfo("heap in use: %ld bytes before, %ld after", before.heap, after.heap);
        QVERIFY2(grown <= heapGrowthLimit, qPrintable(QStringLiteral("%1 bytes more heap in use").arg(grown)));
    }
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
    // A first round of the same size settles what grows once to the peak in flight (the timer
    // pool, the allocator's bins); the second must then leave nothing behind.
    pressOpen(1000);
    QTRY_COMPARE_WITH_TIMEOUT(m_opener->answered, 2000, 10000);
    const Footprint before = footprint();
    m_opener->answered = 0;
    m_opener->mostPending = 0;
    m_opener->canOpenCalls.clear();
    m_opener->openCalls.clear();

    pressOpen(1000);
    QTRY_COMPARE_WITH_TIMEOUT(m_opener->answered, 2000, 30000); // each press: can-open, then open
    QCOMPARE(m_opener->canOpenCalls.size(), 1000);
    QCOMPARE(m_opener->openCalls.size(), 1000);
    QCOMPARE(m_opener->pending, 0);
    QVERIFY2(m_opener->mostPending >= 20,
        qPrintable(QStringLiteral("only %1 actions were in flight at once").arg(m_opener->mostPending)));
    compareFootprints(before, footprint());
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
    // A first round of the same size settles the engine's and toolkit's caches.
    for (int round = 0; round < 200; ++round)
        QVERIFY2(aboutCycle(round), "warm-up");
    const Footprint before = footprint();

    // The counts do see a dialog that stays.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(m_view->rootObject(), "aboutButton"));
    QTRY_VERIFY(aboutDialog());
    QVERIFY(int(m_view->findChildren<QObject *>().size()) > before.objects);
    QVERIFY(itemCount(m_view->contentItem()) > before.items);
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    QTRY_VERIFY(!aboutDialog());

    for (int round = 0; round < 200; ++round)
        QVERIFY2(aboutCycle(round), qPrintable(QStringLiteral("round %1").arg(round)));
    compareFootprints(before, footprint());
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
