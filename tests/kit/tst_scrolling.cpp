/*
 * Checks the scroll position that brings an item into view with as little movement as needed. Each
 * row gives the current position, the content height and the item's top and height; the view
 * height of 200 and the margin of 8 are fixed in the call.
 */
#include "kit/scrolling.h"

#include <QTest>

class TestScrolling : public QObject
{
    Q_OBJECT

private slots:
    void contentYShowing_data();
    void contentYShowing();
};

// A view 200 high over content 600 high, margin 8, unless a row says otherwise.
void TestScrolling::contentYShowing_data()
{
    QTest::addColumn<qreal>("contentY");
    QTest::addColumn<qreal>("contentHeight");
    QTest::addColumn<qreal>("top");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("expected");

    QTest::newRow("in view: stays") << 100.0 << 600.0 << 150.0 << 40.0 << 100.0;
    // 300 + 40 + 8 - 200 = 148.
    QTest::newRow("below: its bottom and margin at the view's bottom") << 0.0 << 600.0 << 300.0 << 40.0 << 148.0;
    QTest::newRow("above: its top and margin at the view's top") << 300.0 << 600.0 << 100.0 << 40.0 << 92.0;
    QTest::newRow("partly below") << 0.0 << 600.0 << 180.0 << 40.0 << 28.0;
    QTest::newRow("partly above") << 100.0 << 600.0 << 90.0 << 40.0 << 82.0;
    // The item is fully visible, but 104 - 8 = 96 lies above 100.
    QTest::newRow("in view but for the margin") << 100.0 << 600.0 << 104.0 << 40.0 << 96.0;
    // Aligning the bottom would give 358 and hide the top, so 250 - 8 = 242 wins.
    QTest::newRow("taller than the view: its top") << 0.0 << 600.0 << 250.0 << 300.0 << 242.0;
    // 560 + 40 + 8 - 200 = 408, held to 600 - 200 = 400.
    QTest::newRow("near the end: no further than the end") << 0.0 << 600.0 << 560.0 << 40.0 << 400.0;
    QTest::newRow("near the start: no further than the start") << 300.0 << 600.0 << 2.0 << 40.0 << 0.0;
    // 150 - 200 is negative, yet the position never drops below 0.
    QTest::newRow("content shorter than the view") << 0.0 << 150.0 << 100.0 << 40.0 << 0.0;
}

void TestScrolling::contentYShowing()
{
    QFETCH(qreal, contentY);
    QFETCH(qreal, contentHeight);
    QFETCH(qreal, top);
    QFETCH(qreal, height);
    QFETCH(qreal, expected);
    QCOMPARE(kit::contentYShowing(contentY, 200, contentHeight, top, height, 8), expected);
}

QTEST_GUILESS_MAIN(TestScrolling)
#include "tst_scrolling.moc"
