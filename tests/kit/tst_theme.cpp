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
    void aFaceIsAskedForAtItsRegisteredWeight();
    void theSeedGivesItsSchemeAtOnce_data();
    void theSeedGivesItsSchemeAtOnce();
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

void TestTheme::aFaceIsAskedForAtItsRegisteredWeight()
{
    // As Wine registers them: each face the regular weight of a family of its own. Asked for at
    // its own weight there, the face would be drawn emboldened.
    Theme *theme = Theme::instance();
    theme->setFonts(QStringLiteral("Sora"),
        {{QStringLiteral("Sora"), 400, 400}, {QStringLiteral("Sora SemiBold"), 600, 400},
            {QStringLiteral("Sora ExtraBold"), 800, 400}},
        {});
    for (const auto &[wanted, family] : {std::pair {800, "Sora ExtraBold"}, {500, "Sora SemiBold"}, {400, "Sora"}}) {
        const QFont font = theme->font(28, wanted);
        QCOMPARE(font.family(), QString::fromLatin1(family));
        QCOMPARE(font.weight(), 400);
    }
    QCOMPARE(theme->faceWeight(800), 800); // the design's weight is still what is chosen by
}

void TestTheme::theSeedGivesItsSchemeAtOnce_data()
{
    QTest::addColumn<QColor>("seed");
    QTest::addColumn<QColor>("primary");
    QTest::newRow("brand blue") << QColor(0x0B, 0x63, 0xF6) << QColor(0x4A, 0x5C, 0x92);
    QTest::newRow("another seed, later") << QColor(0xFF, 0x00, 0x00)
                                         << QColor::fromRgba(tonalSpotLightScheme(0xFFFF0000).primary);
}

// The theme never changes while the application runs, so nothing is blended over time.
void TestTheme::theSeedGivesItsSchemeAtOnce()
{
    QFETCH(QColor, seed);
    QFETCH(QColor, primary);
    Theme *theme = Theme::instance();
    QSignalSpy changed(theme, &Theme::schemeChanged);
    theme->setSeedColor(seed);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(theme->seedColor(), seed);
    QCOMPARE(theme->primary(), primary);
    QCOMPARE(theme->scheme(), tonalSpotLightScheme(seed.rgba()));
}

QTEST_GUILESS_MAIN(TestTheme)
#include "tst_theme.moc"
