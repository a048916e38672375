#include "kit/theme.h"

#include <QSignalSpy>
#include <QTest>

using namespace kit;

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void faceWeight_data();
    void faceWeight();
    void firstSeedAppliesAtOnce();
    void laterSeedBlendsToTheNewScheme();
    void blendEndpoints();
};

void TestTheme::faceWeight_data()
{
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("used");

    const QList<int> sora {400, 600, 800};
    QTest::newRow("exact face") << sora << 800 << 800;
    QTest::newRow("medium without a medium face takes the heavier neighbour") << sora << 500 << 600;
    QTest::newRow("bold between semibold and extrabold goes heavier") << sora << 700 << 800;
    QTest::newRow("below the lightest face") << sora << 100 << 400;
    QTest::newRow("no faces known keeps the wish") << QList<int> {} << 500 << 500;
}

void TestTheme::faceWeight()
{
    QFETCH(QList<int>, faces);
    QFETCH(int, wanted);
    QFETCH(int, used);
    // Each face under a family name of its own, as Windows names them.
    const auto familyOf = [](int weight) { return QStringLiteral("Sora %1").arg(weight); };
    QList<Theme::TextFace> loaded;
    for (int weight : faces)
        loaded.append({familyOf(weight), weight});
    Theme *theme = Theme::instance();
    theme->setFonts(QStringLiteral("Sora"), loaded, {});
    QCOMPARE(theme->faceWeight(wanted), used);
    // The font for the weight names the face that has it, or the family where no face is known.
    const QFont font = theme->font(14, wanted);
    QCOMPARE(font.family(), faces.isEmpty() ? QStringLiteral("Sora") : familyOf(used));
    QCOMPARE(font.weight(), used);
    QCOMPARE(font.pixelSize(), 14);
}

void TestTheme::firstSeedAppliesAtOnce()
{
    Theme *theme = Theme::instance();
    theme->setAnimationDuration(200);
    QSignalSpy changed(theme, &Theme::schemeChanged);
    theme->setSeedColor(QColor(0x0B, 0x63, 0xF6));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(theme->primary(), QColor(0x4A, 0x5C, 0x92));
    QCOMPARE(theme->scheme(), tonalSpotLightScheme(0xFF0B63F6));
}

void TestTheme::laterSeedBlendsToTheNewScheme()
{
    Theme *theme = Theme::instance();
    theme->setSeedColor(QColor(0x0B, 0x63, 0xF6));
    const ColorScheme before = theme->scheme();
    const ColorScheme after = tonalSpotLightScheme(0xFFFF0000);

    theme->setSeedColor(QColor(0xFF, 0x00, 0x00));
    QCOMPARE(theme->scheme(), before); // nothing jumps
    QTRY_VERIFY_WITH_TIMEOUT(theme->scheme() != before && theme->scheme() != after, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(theme->scheme(), after, 2000);
}

void TestTheme::blendEndpoints()
{
    const ColorScheme a = tonalSpotLightScheme(0xFF6750A4);
    const ColorScheme b = tonalSpotLightScheme(0xFF00FF00);
    QCOMPARE(blend(a, b, 0.0), a);
    QCOMPARE(blend(a, b, 1.0), b);
    const ColorScheme mid = blend(a, b, 0.5);
    const auto channel = [](Argb c, int shift) { return int((c >> shift) & 0xFF); };
    for (int shift : {0, 8, 16}) {
        const int lo = std::min(channel(a.primary, shift), channel(b.primary, shift));
        const int hi = std::max(channel(a.primary, shift), channel(b.primary, shift));
        QVERIFY(channel(mid.primary, shift) >= lo && channel(mid.primary, shift) <= hi);
    }
}

QTEST_GUILESS_MAIN(TestTheme)
#include "tst_theme.moc"
