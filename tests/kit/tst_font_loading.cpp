/*
 * Applies configurations with real font files and checks what the theme then offers: a face for
 * each weight, a warning for a face of an unexpected family, and the list of icon families.
 * Theme::instance() is shared by the tests, so each one applies its own configuration before it
 * asks the theme for anything.
 */
#include "kit/theme.h"
#include "kit/toolkit.h"

#include <QFontInfo>
#include <QRegularExpression>
#include <QTest>

using kit::Theme;

namespace {

const QString regular = QStringLiteral(":/plenvik/fonts/Sora-Regular.otf");
const QString semiBold = QStringLiteral(":/plenvik/fonts/Sora-SemiBold.otf");
const QString extraBold = QStringLiteral(":/plenvik/fonts/Sora-ExtraBold.otf");
const QString icons = QStringLiteral(":/plenvik/fonts/icons.ttf");

} // namespace

// What applying a configuration does with its font files: the embedded Sora faces (family
// "Plenvik Sora") and the icon font (family "Plenvik Icons"), from the application's resources.
class TestFontLoading : public QObject
{
    Q_OBJECT

private slots:
    void facesOfTheConfiguredFamily();
    void aFaceOfAnotherFamilyIsReported_data();
    void aFaceOfAnotherFamilyIsReported();
    void everyIconFontIsKept();
};

void TestFontLoading::facesOfTheConfiguredFamily()
{
    // The pattern matches any warning with text in it, so a complaint about the matching faces
    // fails the test. It must be set before the configuration is applied.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    kit::AppConfiguration config;
    config.fontFamily = QStringLiteral("Plenvik Sora");
    config.fontFaces = {{regular, 400}, {semiBold, 600}, {extraBold, 800}};
    kit::applyConfiguration(config);
    // Each weight is drawn in its own face, whatever family name this system gave that face.
    for (const auto &[weight, style] : {std::pair {400, "Regular"}, {600, "SemiBold"}, {800, "ExtraBold"}}) {
        // QFontInfo tells which font was really resolved, where QFont would just repeat the
        // request.
        const QFontInfo info(Theme::instance()->font(14, weight));
        QCOMPARE(info.styleName(), QString::fromLatin1(style));
        QVERIFY2(info.family().startsWith(u"Plenvik Sora"), qPrintable(info.family()));
    }
}

void TestFontLoading::aFaceOfAnotherFamilyIsReported_data()
{
    // "Sora" is the tail of the loaded name, "Plenvik Sora Text" begins with it and the last row
    // differs in case alone, so only an exact comparison of names reports all three.
    QTest::addColumn<QString>("family");
    QTest::newRow("another family") << QStringLiteral("Sora");
    QTest::newRow("a longer family") << QStringLiteral("Plenvik Sora Text");
    QTest::newRow("another letter case") << QStringLiteral("plenvik sora");
}

void TestFontLoading::aFaceOfAnotherFamilyIsReported()
{
    QFETCH(QString, family);
    kit::AppConfiguration config;
    config.fontFamily = family;
    config.fontFaces = {{regular, 400}};
    // Set before the call that warns; the test fails if no such message comes. The family is
    // escaped because it becomes part of a pattern.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^kit: the font :/plenvik/fonts/Sora-Regular.otf loads as the family "
                                          "\"Plenvik Sora\", not as a face of \"%1\"$")
                .arg(QRegularExpression::escape(family))));
    kit::applyConfiguration(config);
    // The face is still used, under the name it loaded as.
    QCOMPARE(QFontInfo(Theme::instance()->font(14, 400)).family(), QStringLiteral("Plenvik Sora"));
}

void TestFontLoading::everyIconFontIsKept()
{
    kit::AppConfiguration config;
    config.fontFamily = QStringLiteral("Plenvik Sora");
    // A text face serves as the second icon font, since it loads under a different family name.
    // The list keeps the configured order, and the single family is its first entry.
    config.iconFonts = {icons, extraBold};
    kit::applyConfiguration(config);
    QCOMPARE(Theme::instance()->iconFontFamilies(),
        QStringList({QStringLiteral("Plenvik Icons"), QStringLiteral("Plenvik Sora")}));
    QCOMPARE(Theme::instance()->iconFontFamily(), QStringLiteral("Plenvik Icons"));
}

QTEST_MAIN(TestFontLoading)
#include "tst_font_loading.moc"
