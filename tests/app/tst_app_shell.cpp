/*
 * Runs the application's start-up steps inside one GUI test process and checks their visible
 * results: the URL opener, the applied configuration, the home window and its icon, the fonts, and
 * the environment variables for the pipeline cache. Window tests get their view from
 * showHomeWindow(), and the two that look at work done after the first frame pass it on to
 * finishStartAfterFirstFrame(). The URL opener instance, the application settings and the
 * environment belong to the whole process and outlive a test, so tests that depend on one of them
 * set or clear it themselves.
 */
#include "app/desktop_app.h"
#include "app/url_opener_setup.h"
#include "app/window_start.h"

#include "kit/theme.h"
#include "kit/toolkit.h"
#include "os/url_opener.h"
#include "product.h"
#include "support/expected.h"
#include "support/fake_url_opener.h"

#include <QFile>
#include <QFontInfo>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <stdexcept>

using namespace plenvik;

namespace {

// The home window as the application shows it.
std::unique_ptr<QQuickView> showHomeWindow()
{
    // The configuration goes in before the view is created, because it sets process-wide values,
    // such as the application font and display name, that the view can pick up while it loads.
    const kit::AppConfiguration config = DesktopApp().configuration();
    kit::applyConfiguration(config);
    auto window = kit::createHomeView(config);
    // A view whose QML failed to load is returned unshown. Callers therefore compare the status
    // with Ready before they touch the root object, which would be null.
    if (window->status() == QQuickView::Ready)
        kit::showCentred(*window);
    return window;
}

} // namespace

class TestAppShell : public QObject
{
    Q_OBJECT

private slots:
    void aFailedUrlOpenerSetUpIsOneLineAndStartUpGoesOn();
    void theDesktopUrlOpenerIsSetUp();
    void bringForwardShowsRestoresAndActivates();
    void configurationIsAppliedWhateverTheSystemLanguage();
    void theHomeWindowIsTitledCentredAndShowsTheHomeScreen();
    void theWindowIconIsTheBadge();
    void theOpenerIsPreparedOnceAfterTheFirstFrame();
    void theSmallestWindowShowsEveryControl();
    void eachDesignWeightRendersWithItsOwnFace_data();
    void eachDesignWeightRendersWithItsOwnFace();
    void thePipelineCacheIsKeptInTheGivenFolder_data();
    void thePipelineCacheIsKeptInTheGivenFolder();
};

void TestAppShell::aFailedUrlOpenerSetUpIsOneLineAndStartUpGoesOn()
{
    // Cleared first, so that the null check at the end speaks of this set-up and not of what an
    // earlier test left behind.
    os::UrlOpener::setInstance(nullptr);
    // The message is expected: the test fails if it never comes. An expected message is taken out
    // before failOnWarning() sees it, and it is used up by one match, so a second warning, even
    // the same one, would fail the test.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^%1: the URL opener could not be set up \\(no shell service\\); "
                                          "the application may not work as expected\\.$")
                .arg(QString::fromUtf16(expected::productName))));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void. The exception has to end inside setUpUrlOpener(); if it came through, the test would
    // fail.
    setUpUrlOpener([]() -> std::unique_ptr<os::UrlOpener> { throw std::runtime_error("no shell service"); });
    QCOMPARE(os::UrlOpener::instance(), nullptr);
}

void TestAppShell::theDesktopUrlOpenerIsSetUp()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Without this, an opener registered earlier would satisfy the check below.
    os::UrlOpener::setInstance(nullptr);
    setUpUrlOpener();
    QVERIFY(os::UrlOpener::instance() != nullptr);
}

void TestAppShell::bringForwardShowsRestoresAndActivates()
{
    // A second window takes the focus first, so that the focus on the window under test is a
    // change brought about by bringForward().
    QWindow other;
    other.resize(100, 100);
    other.show();
    QWindow window;
    window.resize(100, 100);
    // Minimized and then hidden, the window needs all three steps: being shown, restored and
    // activated. Showing it alone would leave the minimized state set.
    window.showMinimized();
    window.hide();
    other.requestActivate();
    // Focus changes arrive as events from the platform, so they are polled for and not compared at
    // once.
    QTRY_COMPARE(QGuiApplication::focusWindow(), &other);

    kit::bringForward(window);
    QVERIFY(window.isVisible());
    QVERIFY(!(window.windowStates() & Qt::WindowMinimized));
    QTRY_COMPARE(QGuiApplication::focusWindow(), &window);
}

// CTest runs this with LANG=uz_UZ.UTF-8.
void TestAppShell::configurationIsAppliedWhateverTheSystemLanguage()
{
    // On an English system the locale check below would pass even if nothing had been applied,
    // because QLocale() follows the system locale until a default is set. The test fails here, and
    // does not skip, when the environment is wrong.
    QVERIFY2(QLocale::system().name().startsWith(u"uz"), "the test needs an Uzbek system locale");
    kit::applyConfiguration(DesktopApp().configuration());

    QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString::fromUtf16(expected::productName));
    QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Plenvik Sora"));
    const kit::Theme *theme = kit::Theme::instance();
    QCOMPARE(theme->seedColor(), QColor::fromRgba(expected::brandColor));
    // Compared with a literal, apart from the seed colour, so that a change in either one is
    // noticed.
    QCOMPARE(theme->primary(), QColor(0x4A, 0x5C, 0x92));
    QCOMPARE(theme->iconFontFamily(), QStringLiteral("Plenvik Icons"));
}

void TestAppShell::theHomeWindowIsTitledCentredAndShowsTheHomeScreen()
{
    const auto window = showHomeWindow();
    QCOMPARE(window->status(), QQuickView::Ready);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->title(), QString::fromUtf16(expected::productName));

    // 1280 x 720 where it fits; the offscreen test screen is smaller, so this also shows the shrinking.
    const QRect available = window->screen()->availableGeometry();
    const QRect whole = window->frameGeometry();
    // The frame margins come off the screen before the sizes are compared. On an 800 x 600 screen
    // with margins of 4 left, right and below and 30 above, 792 x 566 is left, and both sides are
    // smaller than 1280 x 720, so that is the expected size.
    QCOMPARE(window->size(), QSize(1280, 720).boundedTo(available.size().shrunkBy(window->frameMargins())));
    QVERIFY2(available.contains(whole), "the window, frame included, fits the screen");
    // One pixel of tolerance: an odd remainder cannot be split evenly, and QRect::center() rounds
    // to whole pixels.
    QVERIFY(qAbs(whole.center().x() - available.center().x()) <= 1);
    QVERIFY(qAbs(whole.center().y() - available.center().y()) <= 1);

    // The first frame is the home screen itself: the page colour, the card on it.
    const auto *card = window->rootObject()->findChild<QQuickItem *>(QStringLiteral("homeCard"));
    QVERIFY(card);
    // A point 12 units in from the card's left edge, at half its height, is expected to show the
    // plain card fill. Mapped to the scene it serves directly as a pixel position in the grabbed
    // frame, which holds at a device pixel ratio of 1.
    const QPointF inCard = card->mapToScene(QPointF(12, card->height() / 2));
    const QImage frame = window->grabWindow();
    QCOMPARE(QColor(frame.pixel(2, 2)), QColor::fromRgba(expected::pageColor));
    QCOMPARE(QColor(frame.pixel(inCard.toPoint())), QColor::fromRgba(expected::cardColor));
}

// The icon comes once the first frame is on the screen. Window managers and taskbars pick the
// size they need; each one is the badge with its glyph.
void TestAppShell::theWindowIconIsTheBadge()
{
    const kit::AppConfiguration config = DesktopApp().configuration();
    const auto window = showHomeWindow();
    QCOMPARE(window->status(), QQuickView::Ready);
    QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(expected::appId));
    // Set before the icon is loaded, so that a warning about it fails the test even if an icon
    // turns up.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("window icon")));
    finishStartAfterFirstFrame(*window, config);
    QTRY_VERIFY(!window->icon().isNull());

    const QIcon icon = window->icon();
    QList<QSize> sizes;
    for (int size : expected::windowIconSizes)
        sizes << QSize(size, size);
    // The lists are compared in order, so expected::windowIconSizes has to follow the order in
    // which the icon reports its sizes.
    QCOMPARE(icon.availableSizes(), sizes);
#ifdef Q_OS_LINUX
    // PNG is read by Qt GUI itself: no image-format plugin, and no Qt SVG with the SVG one.
    QFile maps(QStringLiteral("/proc/self/maps"));
    // This file lists what is mapped into the process, shared libraries included. It covers the
    // whole process, so a plugin loaded by an earlier test counts too.
    QVERIFY(maps.open(QIODevice::ReadOnly));
    // The path stands at the end of a line, so multiline mode lets $ match there. A line ending in
    // /plugins/imageformats/libqsvg.so yields "imageformats/libqsvg.so".
    static const QRegularExpression plugin(
        QStringLiteral("/(imageformats/\\S+|libQt6Svg\\S*)$"), QRegularExpression::MultilineOption);
    QStringList loaded;
    for (const QRegularExpressionMatch &match : plugin.globalMatch(QString::fromUtf8(maps.readAll())))
        loaded << match.captured(1);
    // A library is mapped in several segments and so shows up on several lines.
    loaded.removeDuplicates();
    QVERIFY2(loaded.isEmpty(), qPrintable(QStringLiteral("loaded with the window icon: ") + loaded.join(u", ")));
#endif
    for (const QSize &size : icon.availableSizes()) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), size);
        // Takes fractions of the icon's size, so the same spots are read in every size: in the 64
        // pixel icon, (0.12, 0.5) is pixel (7, 32).
        const auto at = [&](double x, double y) {
            return image.pixelColor(int(x * size.width()), int(y * size.height()));
        };
        QCOMPARE(at(0, 0).alpha(), 0); // outside the rounded corner
        QCOMPARE(at(0.12, 0.5), QColor::fromRgba(expected::badgeColor)); // badge fill
        // At 64 pixels this is pixel (32, 20). In smaller icons a narrow edge need not fill a
        // whole pixel, so its colour is not compared there.
        if (size.width() >= 64)
            QCOMPARE(at(0.5, 0.317), QColor::fromRgba(expected::brandColor)); // the cap's top edge, in the brand colour
    }
}

// What the first press needs is loaded once the first frame is on the screen: not before, so the
// frame does not wait for it, and once, however many frames follow.
void TestAppShell::theOpenerIsPreparedOnceAfterTheFirstFrame()
{
    const kit::AppConfiguration config = DesktopApp().configuration();
    // Registered before the start is finished, so that the preparation reaches the fake and is
    // recorded.
    testing_support::FakeUrlOpener *opener = testing_support::registerFakeUrlOpener();
    const auto window = showHomeWindow();
    QCOMPARE(window->status(), QQuickView::Ready);
    // Atomic because the direct connection runs the counter in the thread that emits frameSwapped,
    // which is the render thread under the threaded render loop.
    std::atomic<int> frames = 0;
    connect(window.get(), &QQuickWindow::frameSwapped, this, [&frames] { ++frames; }, Qt::DirectConnection);

    finishStartAfterFirstFrame(*window, config);
    // No events are processed between the call above and this line, so a preparation made directly
    // by that call would be caught here.
    QCOMPARE(opener->prepareCalls, QStringList()); // not before the first frame
    QTRY_COMPARE(opener->prepareCalls, QStringList {plenvik::Product::platformAddress()});
    QVERIFY(frames >= 1);

    for (int more = 1; more <= 3; ++more) {
        // Waiting for the count to pass its earlier value makes each round a frame of its own;
        // several update() calls in a row may be merged into one.
        const int before = frames;
        window->update();
        QVERIFY2(QTest::qWaitFor([&] { return frames > before; }), "no further frame was drawn");
    }
    QTest::qWait(50); // work queued after the last of them has run
    QCOMPARE(opener->prepareCalls.size(), 1);
    // Takes the fake out of the process-wide place, so later tests do not find it; the opener
    // pointer is not used after this.
    os::UrlOpener::setInstance(nullptr);
}

// The narrow layout, whole, without scrolling, in the smallest window the user can make.
void TestAppShell::theSmallestWindowShowsEveryControl()
{
    const auto window = showHomeWindow();
    QCOMPARE(window->status(), QQuickView::Ready);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->minimumSize(), QSize(360, 480));
    window->resize(window->minimumSize());
    // The root item follows the window once the resize has been handled, and the positions below
    // mean nothing before that.
    QTRY_COMPARE(window->rootObject()->size(), QSizeF(360, 480));

    const QRectF shown(QPointF(), window->size());
    const auto *scroll = window->rootObject()->findChild<QQuickItem *>(QStringLiteral("homeScroll"));
    QVERIFY(scroll);
    QCOMPARE(scroll->property("contentY").toReal(), 0.0);
    // Content exactly as high as the view leaves nothing to scroll.
    QCOMPARE(scroll->property("contentHeight").toReal(), scroll->height());
    for (const char *name : {"badge", "heading", "description", "openButton", "aboutButton", "address"}) {
        const auto *item = window->rootObject()->findChild<QQuickItem *>(QLatin1String(name));
        QVERIFY2(item, name);
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QVERIFY2(shown.contains(box), name);
        // A control's content fits it: nothing is cut off.
        if (item->property("implicitContentWidth").isValid()) {
            // Only items that have this property, such as Qt Quick controls, get here; for others
            // the property is invalid. A content width of 100 with paddings of 24 and 24 needs an
            // item at least 148 wide.
            QVERIFY2(item->property("implicitContentWidth").toReal() + item->property("leftPadding").toReal() +
                        item->property("rightPadding").toReal() <=
                    item->width(),
                name);
        }
    }
}

void TestAppShell::eachDesignWeightRendersWithItsOwnFace_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("face");
    QTest::newRow("text 400") << 400 << QStringLiteral("Regular");
    // The telling row: on the usual scale 500 is Medium and SemiBold is 600, so the requested
    // weight cannot be used as it stands and faceWeight() has to translate it.
    QTest::newRow("labels 500") << 500 << QStringLiteral("SemiBold");
    QTest::newRow("heading 800") << 800 << QStringLiteral("ExtraBold");
}

void TestAppShell::eachDesignWeightRendersWithItsOwnFace()
{
    QFETCH(int, weight);
    QFETCH(QString, face);
    kit::applyConfiguration(DesktopApp().configuration());
    QFont font(kit::Theme::instance()->fontFamily());
    font.setWeight(QFont::Weight(kit::Theme::instance()->faceWeight(weight)));
    // QFontInfo describes the font that was really matched, not the one asked for, so a missing
    // face shows up as another family or style.
    const QFontInfo info(font);
    QCOMPARE(info.family(), QStringLiteral("Plenvik Sora"));
    QCOMPARE(info.styleName(), face);
}

void TestAppShell::thePipelineCacheIsKeptInTheGivenFolder_data()
{
    // The state column chooses what is on disk or in the environment beforehand; saved and loaded
    // tell whether the matching variable must name the cache file afterwards.
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("no cache yet: written at the end") << "none" << true << false;
    QTest::newRow("a cache: read, and written anew") << "file" << true << true;
    QTest::newRow("a file where the folder should be: none") << "blocked" << false << false;
    QTest::newRow("the caller's own choice stays") << "preset" << false << false;
}

void TestAppShell::thePipelineCacheIsKeptInTheGivenFolder()
{
    QFETCH(QString, state);
    QFETCH(bool, saved);
    QFETCH(bool, loaded);
    const char *save = "QSG_RHI_PIPELINE_CACHE_SAVE";
    const char *load = "QSG_RHI_PIPELINE_CACHE_LOAD";
    // Starts from a known state even if the caller's environment sets these, or an earlier row
    // failed before its own clean-up.
    qunsetenv(save);
    qunsetenv(load);
    QTemporaryDir dir;
    // Two levels deep, and neither exists yet: the parent has to be created as well, and the
    // "blocked" row can put a plain file in its place.
    const QString folder = dir.filePath(QStringLiteral("cache/plenvik"));
    const QString file = QDir(folder).filePath(QStringLiteral("pipelines.bin"));
    if (state == u"file") {
        QVERIFY(QDir().mkpath(folder));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("cache") == 5);
    } else if (state == u"blocked") {
        QFile out(dir.filePath(QStringLiteral("cache")));
        QVERIFY(out.open(QIODevice::WriteOnly));
    } else if (state == u"preset") {
        qputenv(save, "elsewhere");
    }

    keepPipelineCache(folder);

    const QString preset = state == u"preset" ? QStringLiteral("elsewhere") : QString();
    // An unset variable reads as a null string, which compares equal to the empty expectation. In
    // the "preset" row the value must come back untouched.
    QCOMPARE(qEnvironmentVariable(save), saved ? QDir::toNativeSeparators(file) : preset);
    QCOMPARE(qEnvironmentVariable(load), loaded ? QDir::toNativeSeparators(file) : QString());
    // The folder must exist even when there is no cache file yet, since a file can only be saved
    // into an existing folder.
    QCOMPARE(QFileInfo(folder).isDir(), state != u"blocked" && state != u"preset");
    qunsetenv(save);
    qunsetenv(load);
}

// Windows and fonts need a GUI application object, which this macro creates. The moc include below
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
