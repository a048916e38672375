/*
 * Renders the home screen in two child processes, one whose fontconfig setup adds the system's
 * Sora folder and one whose setup rejects it, and checks that the result is the same and uses the
 * right faces. initTestCase() fills both renderings, which the tests then only read; if it fails,
 * Qt Test runs none of them. One test compares the two images pixel by pixel. The other sums the
 * ink inside each text's box and holds it against the same string drawn from the embedded font
 * file.
 */
#include "support/process.h"

#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The home screen as render_home_text drew it under one fontconfig configuration.
struct Rendering {
    QImage image;
    QJsonObject texts;
    QString fontFiles; // what fontconfig lists under the same configuration
};

// Where `c` lies on the way from `paper` to `ink`: 0 (paper) to 1 (ink), by projection in RGB.
double inkShare(QRgb c, const QColor &paper, const QColor &ink)
{
    // The divisor is the squared distance between the two colours, so paper and ink must differ.
    // With white paper and black ink, a grey of 128 gives 127/255, about 0.5.
    const double dr = ink.red() - paper.red(), dg = ink.green() - paper.green(), db = ink.blue() - paper.blue();
    const double t =
        ((qRed(c) - paper.red()) * dr + (qGreen(c) - paper.green()) * dg + (qBlue(c) - paper.blue()) * db) /
        (dr * dr + dg * dg + db * db);
    // Colours that project beyond either end count as 0 or 1, so no pixel can take ink away from
    // the sum or add more than one.
    return std::clamp(t, 0.0, 1.0);
}

// The ink in `area`: the pixels' shares summed, so that a heavier face counts more.
double inkIn(const QImage &image, const QRect &area, const QColor &paper, const QColor &ink)
{
    double sum = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=. The
    // area must lie within the image, since pixel() has no real colour to return outside it.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += inkShare(image.pixel(x, y), paper, ink);
    return sum;
}

// `text` drawn straight from a font file, as the face really is.
double referenceInk(const QString &fontFile, int pixelSize, const QString &text, const QColor &paper, const QColor &ink)
{
    QFile file(fontFile);
    // Failure is told as -1, which no sum of shares can be; the caller's check for a positive
    // reference catches it.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Built from the file's bytes, the font goes through no family matching, so no other face can
    // take its place.
    const QRawFont font(file.readAll(), pixelSize);
    if (!font.isValid())
        return -1;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    // Glyph positions refer to the baseline, so the pen starts one ascent below an 8 pixel margin.
    QPointF pen(8, 8 + font.ascent());
    for (const QPointF &advance : advances) {
        // Stored before the pen moves on: each glyph sits at the sum of the advances before it,
        // and the pen ends behind the last one.
        positions << pen;
        pen += advance;
    }
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);

    // pen.x() already contains the left margin. For advances of 100 in total, the pen ends at 108
    // and the image is 124 wide; an ascent of 14 and a descent of 4 make it 34 high, with 8 pixels
    // above and below.
    QImage image(int(pen.x()) + 16, int(font.ascent() + font.descent()) + 16, QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    painter.setPen(ink);
    painter.drawGlyphRun(QPointF(), run);
    painter.end();
    return inkIn(image, image.rect(), paper, ink);
}

} // namespace

class TestFontFaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theSystemsSoraChangesNoPixel();
    void eachTextHasTheInkOfItsFace_data();
    void eachTextHasTheInkOfItsFace();

private:
    Rendering render(const QString &name, const QString &fontconfig);

    // Holds the .conf, .png and .json files of both runs, kept apart by the name passed to
    // render(), and deletes them along with the test object.
    QTemporaryDir m_dir;
    Rendering m_withSystemSora, m_withoutSystemSora;
};

// Starts the renderer with a fontconfig configuration of its own: the system's, with the
// system's Sora files added or hidden.
Rendering TestFontFaces::render(const QString &name, const QString &fontconfig)
{
    const QString conf = m_dir.filePath(name + ".conf");
    QFile file(conf);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The system's configuration is included first and the fragment added to it, so the two runs
    // differ in the Sora rule alone.
    file.write(("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n" +
        fontconfig + "</fontconfig>\n")
            .toUtf8());
    // Closing flushes the configuration to disk before the child processes read it.
    file.close();

    const QProcessEnvironment environment = testing_support::environmentWith(
        {{QStringLiteral("FONTCONFIG_FILE"), conf}, {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
    // Lists the file of every font visible under the same environment the renderer gets, so
    // initTestCase() can prove that the rule took effect.
    const testing_support::Run list = testing_support::runProgram(
        QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("file")}, environment);
    // Each failure returns an empty Rendering, whose null image initTestCase() reports; a PNG that
    // does not load ends the same way.
    if (!list.finished || list.exitCode != 0)
        return {};
    const QString png = m_dir.filePath(name + ".png"), json = m_dir.filePath(name + ".json");
    const testing_support::Run renderer =
        testing_support::runProgram(QStringLiteral(RENDER_HOME_TEXT), {png, json}, environment);
    if (!renderer.finished || renderer.exitCode != 0) {
        qWarning("%s", renderer.standardError.constData());
        return {};
    }
    QFile description(json);
    if (!description.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject out = QJsonDocument::fromJson(description.readAll()).object();
    return {QImage(png), out.value(u"texts").toObject(), QString::fromLocal8Bit(list.standardOutput)};
}

void TestFontFaces::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString sora = QStringLiteral(SYSTEM_SORA_DIR);
    m_withSystemSora = render(QStringLiteral("with"), "  <dir>" + sora + "</dir>\n");
    m_withoutSystemSora = render(
        QStringLiteral("without"), "  <selectfont><rejectfont><glob>" + sora + "/*</glob></rejectfont></selectfont>\n");
    QVERIFY2(!m_withSystemSora.image.isNull() && !m_withoutSystemSora.image.isNull(), "the renderer failed");
    // Otherwise the comparison below would compare nothing.
    const QString extraBold = sora + "/Sora-ExtraBold.otf:";
    QVERIFY2(m_withSystemSora.fontFiles.contains(extraBold), "the system's Sora is not there");
    QVERIFY2(!m_withoutSystemSora.fontFiles.contains(sora + '/'), "the system's Sora is not hidden");
}

void TestFontFaces::theSystemsSoraChangesNoPixel()
{
    // Text content and geometry come first: a shifted layout fails here with a clearer message
    // than differing pixels would give.
    QCOMPARE(m_withSystemSora.texts, m_withoutSystemSora.texts);
    QCOMPARE(m_withSystemSora.image.size(), m_withoutSystemSora.image.size());
    if (m_withSystemSora.image != m_withoutSystemSora.image) {
        m_withSystemSora.image.save(QDir::temp().filePath("plenvik-with-system-sora.png"));
        m_withoutSystemSora.image.save(QDir::temp().filePath("plenvik-without-system-sora.png"));
        QFAIL("the home screen looks different where Sora is installed system-wide (both saved to the temp folder)");
    }
}

void TestFontFaces::eachTextHasTheInkOfItsFace_data()
{
    // "text" is a key in the renderer's JSON, not the string shown, and "face" completes the
    // embedded file's name. "paper" must be the colour right behind the text, because ink is
    // measured as distance from it; the primary label therefore takes the brand colour instead of
    // white.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QColor>("paper");

    const QColor card(0xFF, 0xFF, 0xFF), brand(0x0B, 0x63, 0xF6);
    QTest::newRow("heading: ExtraBold 28") << "heading"
                                           << "ExtraBold" << 28 << card;
    QTest::newRow("primary label: SemiBold 14") << "openLabel"
                                                << "SemiBold" << 14 << brand;
    QTest::newRow("secondary label: SemiBold 14") << "aboutLabel"
                                                  << "SemiBold" << 14 << card;
    QTest::newRow("description: Regular 14") << "description"
                                             << "Regular" << 14 << card;
    QTest::newRow("address: Regular 13") << "address"
                                         << "Regular" << 13 << card;
}

// Measured against the embedded file itself, so that a wrong face, or a bold drawn over the
// right one, shows as too much or too little ink, wherever Sora is installed.
void TestFontFaces::eachTextHasTheInkOfItsFace()
{
    QFETCH(QString, text);
    QFETCH(QString, face);
    QFETCH(int, pixelSize);
    QFETCH(QColor, paper);

    const QJsonObject item = m_withSystemSora.texts.value(text).toObject();
    const QColor ink(item.value(u"color").toString());
    // Rounds outwards so that antialiased edges stay inside: x 10.4 with width 20.3 covers columns
    // 10 to 30. The box from the first rendering serves both.
    const QRect box = QRectF(item.value(u"x").toDouble(), item.value(u"y").toDouble(), item.value(u"width").toDouble(),
        item.value(u"height").toDouble())
                          .toAlignedRect();
    const double reference =
        referenceInk(":/plenvik/fonts/Sora-" + face + ".otf", pixelSize, item.value(u"text").toString(), paper, ink);
    // Rejects the -1 of an unreadable font and the 0 of an empty string, which a key absent from
    // the JSON would yield; it also keeps the percentage below from dividing by zero.
    QVERIFY(reference > 0);
    for (const Rendering *rendering : {&m_withSystemSora, &m_withoutSystemSora}) {
        const double shown = inkIn(rendering->image, box, paper, ink);
        // The tolerance is 4 % either way: a reference of 500 accepts 480 to 520. The percentage
        // in the message is positive for too much ink.
        QVERIFY2(qAbs(shown - reference) <= 0.04 * reference,
            qPrintable(QStringLiteral("%1: ink %2 against %3 for the %4 face (%5 %)")
                    .arg(text)
                    .arg(shown, 0, 'f', 1)
                    .arg(reference, 0, 'f', 1)
                    .arg(face)
                    .arg(100 * (shown - reference) / reference, 0, 'f', 1)));
    }
}

// Needs the GUI application, because the reference text is drawn in this process.
QTEST_MAIN(TestFontFaces)
#include "tst_font_faces.moc"
