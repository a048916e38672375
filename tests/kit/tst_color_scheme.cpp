#include "kit/color/color_scheme.h"
#include "kit/color/hct.h"
#include "kit/color/tonal_palette.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

using namespace kit;

namespace {

// "#RRGGBB" to opaque ARGB; 0 (transparent) when malformed, which no role expects.
Argb argbFromHex(const QString &hex)
{
    bool ok = false;
    const uint rgb = hex.mid(1).toUInt(&ok, 16);
    if (!hex.startsWith(u'#') || hex.size() != 7 || !ok)
        return 0;
    return 0xFF000000u | rgb;
}

QString hexFromArgb(Argb argb)
{
    return QLatin1String("0x") + QString::number(argb, 16).toUpper().rightJustified(8, u'0');
}

// One of the reference fixtures; an empty object (and a failed check) when it cannot be read.
QJsonObject readFixture(const char *name)
{
    QFile file(QStringLiteral(KIT_TEST_DATA_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s", qPrintable(file.fileName()));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("%s: %s", name, qPrintable(error.errorString()));
    return doc.object();
}

} // namespace

class TestColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void tonalSpotLight_data();
    void tonalSpotLight();
    void tonalPalette_data();
    void tonalPalette();
    void hctRoundTrip_data();
    void hctRoundTrip();
};

// Reference colours from the Material colour utilities, one row per seed.
void TestColorScheme::tonalSpotLight_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QJsonObject>("expected");

    const QJsonArray schemes = readFixture("tonal_spot_light.json").value(QLatin1String("schemes")).toArray();
    QVERIFY(!schemes.isEmpty());
    for (const QJsonValue &value : schemes) {
        const QJsonObject row = value.toObject();
        const QString seed = row.value(QLatin1String("seed")).toString();
        QTest::newRow(qPrintable(seed)) << seed << row;
    }
}

void TestColorScheme::tonalSpotLight()
{
    QFETCH(QString, seed);
    QFETCH(QJsonObject, expected);

    const Argb seedArgb = argbFromHex(seed);
    QVERIFY2(seedArgb != 0, qPrintable(seed));

    // The seed's HCT as the reference reports it, to 4 decimals.
    const Hct hct = Hct::fromArgb(seedArgb);
    constexpr double kTolerance = 5e-5;
    const struct {
        const char *name;
        double actual;
    } components[] = {
        {"hue", hct.hue()},
        {"chroma", hct.chroma()},
        {"tone", hct.tone()},
    };
    for (const auto &c : components) {
        const double want = expected.value(QLatin1String(c.name)).toDouble(-1.0);
        QVERIFY2(qAbs(c.actual - want) <= kTolerance,
            qPrintable(QStringLiteral("%1: got %2, want %3")
                    .arg(QLatin1String(c.name))
                    .arg(c.actual, 0, 'f', 6)
                    .arg(want, 0, 'f', 4)));
    }

    // Every role, every channel including alpha; report all mismatches at once.
    const ColorScheme scheme = tonalSpotLightScheme(seedArgb);
    const QJsonObject roles = expected.value(QLatin1String("roles")).toObject();
    QCOMPARE(qsizetype(roles.size()), qsizetype(colorRoles().size()));
    QStringList mismatches;
    for (const ColorRole &role : colorRoles()) {
        const QString name = QString::fromLatin1(role.name.data(), qsizetype(role.name.size()));
        const Argb want = argbFromHex(roles.value(name).toString());
        const Argb got = scheme.*role.member;
        if (got != want)
            mismatches << QStringLiteral("%1: got %2, want %3").arg(name, hexFromArgb(got), hexFromArgb(want));
    }
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1String("; "))));
}

// Palettes straight from hue and chroma, at tones no role of the scheme asks for, and a grey one
// (chroma 0). Yellow hues (105 up to 125) take tone 99 from tones 98 and 100; the rows on either
// side of both ends show where that starts and stops.
void TestColorScheme::tonalPalette_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<QJsonObject>("tones");

    const QJsonArray palettes = readFixture("tonal_palettes.json").value(QLatin1String("palettes")).toArray();
    QVERIFY(!palettes.isEmpty());
    for (const QJsonValue &value : palettes) {
        const QJsonObject row = value.toObject();
        const double hue = row.value(QLatin1String("hue")).toDouble(-1.0);
        const double chroma = row.value(QLatin1String("chroma")).toDouble(-1.0);
        const QJsonObject tones = row.value(QLatin1String("tones")).toObject();
        QTest::addRow("hue %.10g, chroma %.10g, %d tones", hue, chroma, int(tones.size())) << hue << chroma << tones;
    }
}

void TestColorScheme::tonalPalette()
{
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(QJsonObject, tones);
    QVERIFY(!tones.isEmpty());

    const TonalPalette palette(hue, chroma);
    QStringList mismatches;
    for (auto it = tones.begin(); it != tones.end(); ++it) {
        bool ok = false;
        const double tone = it.key().toDouble(&ok);
        QVERIFY2(ok, qPrintable(it.key()));
        const Argb want = argbFromHex(it.value().toString());
        const Argb got = palette.tone(tone);
        if (got != want)
            mismatches << QStringLiteral("tone %1: got %2, want %3").arg(it.key(), hexFromArgb(got), hexFromArgb(want));
    }
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1String("; "))));
}

// Any sRGB colour is reachable, so solving for its own hue, chroma and tone must
// give it back (Newton's method). Colours on the sRGB cube's edges already hold
// the most chroma their hue and tone allow, so asking for far more must land on
// them too (the gamut-boundary bisection).
void TestColorScheme::hctRoundTrip_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("overshoot");
    for (const char *color : {"#0B63F6", "#6750A4", "#00FF00", "#7F7F7F", "#010203", "#FEFDFC", "#3A5F0B"})
        QTest::newRow(color) << QString::fromLatin1(color) << false;
    for (const char *color : {"#FF0000", "#0000FF", "#FFFF00", "#00FFFF", "#FF00FF", "#FF8000"})
        QTest::addRow("%s chroma 200", color) << QString::fromLatin1(color) << true;
}

void TestColorScheme::hctRoundTrip()
{
    QFETCH(QString, color);
    QFETCH(bool, overshoot);
    const Argb argb = argbFromHex(color);
    QVERIFY(argb != 0);
    const Hct hct = Hct::fromArgb(argb);
    const Argb back = solveHct(hct.hue(), overshoot ? 200.0 : hct.chroma(), hct.tone());
    QVERIFY2(back == argb, qPrintable(QStringLiteral("got %1").arg(hexFromArgb(back))));
}

QTEST_APPLESS_MAIN(TestColorScheme)

#include "tst_color_scheme.moc"
