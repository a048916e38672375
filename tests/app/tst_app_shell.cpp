#include "app/app_shell.h"
#include "app/desktop_app.h"
#include "app/product.h"

#include "kit/theme.h"
#include "kit/toolkit.h"
#include "platform/registration.h"
#include "platform/system_overlay.h"
#include "platform/url_opener.h"

#include <QFontInfo>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

using namespace plenvik;

class TestAppShell : public QObject
{
    Q_OBJECT

private slots:
    void stepsRunInOrder();
    void failedRegistrationIsReportedAndStartUpGoesOn();
    void realRegistrationProvidesTheUrlOpener();
    void overlayStyleRequest();
    void configurationIsAppliedWhateverTheSystemLanguage();
    void eachDesignWeightRendersWithItsOwnFace_data();
    void eachDesignWeightRendersWithItsOwnFace();
};

void TestAppShell::stepsRunInOrder()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QStringList ran;
    runStartup({
        .registerPlatformComponents = [&] { ran << "register"; },
        .bindToolkit = [&] { ran << "bind"; },
        .requestOverlayStyle = [&] { ran << "overlay"; },
        .mount = [&] { ran << "mount"; },
    });
    QCOMPARE(ran, (QStringList{"register", "bind", "overlay", "mount"}));
}

void TestAppShell::failedRegistrationIsReportedAndStartUpGoesOn()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
        "^Plenvik: the platform component UrlOpener could not be registered \\(no shell service\\); "
        "the application may not work as expected\\.$")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QStringList ran;
    runStartup({
        .registerPlatformComponents = [] { throw std::runtime_error("no shell service"); },
        .bindToolkit = [&] { ran << "bind"; },
        .requestOverlayStyle = [&] { ran << "overlay"; },
        .mount = [&] { ran << "mount"; },
    });
    QCOMPARE(ran, (QStringList{"bind", "overlay", "mount"}));
}

void TestAppShell::realRegistrationProvidesTheUrlOpener()
{
    platform::UrlOpener::setInstance(nullptr);
    platform::registerPlatformComponents();
    QVERIFY(platform::UrlOpener::instance() != nullptr);
}

void TestAppShell::overlayStyleRequest()
{
    requestDesktopOverlayStyle();
    const auto style = platform::requestedSystemOverlayStyle();
    QVERIFY(style.has_value());
    QCOMPARE(style->statusBarColor, std::optional<QColor>(QColor(0x0B, 0x63, 0xF6)));
    QCOMPARE(style->statusBarIconBrightness, std::optional<platform::Brightness>(platform::Brightness::Light));
}

// CTest runs this with LANG=uz_UZ.UTF-8.
void TestAppShell::configurationIsAppliedWhateverTheSystemLanguage()
{
    QVERIFY2(QLocale::system().name().startsWith(u"uz"), "the test needs an Uzbek system locale");
    kit::applyConfiguration(DesktopApp().configuration());

    QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Plenvik"));
    QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Sora"));
    const kit::Theme *theme = kit::Theme::instance();
    QCOMPARE(theme->seedColor(), QColor(0x0B, 0x63, 0xF6));
    QCOMPARE(theme->primary(), QColor(0x4A, 0x5C, 0x92));
    QCOMPARE(theme->iconFontFamily(), QStringLiteral("Material Icons"));
    QCOMPARE(theme->animationDuration(), 200);
}

void TestAppShell::eachDesignWeightRendersWithItsOwnFace_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("face");
    QTest::newRow("text 400") << 400 << QStringLiteral("Regular");
    QTest::newRow("labels 500") << 500 << QStringLiteral("SemiBold");
    QTest::newRow("heading 800") << 800 << QStringLiteral("ExtraBold");
}

void TestAppShell::eachDesignWeightRendersWithItsOwnFace()
{
    QFETCH(int, weight);
    QFETCH(QString, face);
    kit::applyConfiguration(DesktopApp().configuration());
    QFont font(QStringLiteral("Sora"));
    font.setWeight(QFont::Weight(kit::Theme::instance()->faceWeight(weight)));
    const QFontInfo info(font);
    QCOMPARE(info.family(), QStringLiteral("Sora"));
    QCOMPARE(info.styleName(), face);
}

QTEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
