#include "toolkit.h"

#include "theme.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

namespace kit {

namespace {

constexpr QSize preferredWindowSize {1280, 720};

// On Windows, a font the bundle carries as a file ("fonts" next to the executable) is loaded from
// that file rather than from the resources (docs/decisions/windows-fonts-from-files.md).
QString preferredFontFile(const QString &file)
{
#ifdef Q_OS_WIN
    const QString installed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/") + QFileInfo(file).fileName();
    if (QFileInfo::exists(installed))
        return installed;
#endif
    return file;
}

// The family a font file loads as, or an empty string (with a warning) where it does not load.
QString loadFont(const QString &resource)
{
    const QString file = preferredFontFile(resource);
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty()) {
        qWarning("kit: the font %s could not be loaded", qPrintable(file));
        return {};
    }
    return families.first();
}

// A face of the text family loads as the family itself, or, on Windows, as the family followed by
// its style ("Plenvik Sora ExtraBold"). Under any other name the theme's text would not be in it.
bool isFaceOf(const QString &loaded, const QString &family)
{
    return loaded == family || loaded.startsWith(family + u' ');
}

// The weight FAMILY's face nearest to WEIGHT was registered with, which on Windows need not be the
// face's own (docs/decisions/faces-at-registered-weight.md).
int registeredWeight(const QString &family, int weight)
{
    int registered = 0;
    for (const QString &style : QFontDatabase::styles(family)) {
        const int w = QFontDatabase::weight(family, style);
        if (w > 0 && (registered == 0 || std::abs(w - weight) < std::abs(registered - weight)))
            registered = w;
    }
    return registered;
}

// Our controls take their colours from the theme only; the palette is set as well so that
// nothing falls back to the system's (possibly dark) colours.
QPalette paletteFrom(const Theme &theme)
{
    const ColorScheme &s = theme.scheme();
    const auto c = [](Argb argb) { return QColor::fromRgba(argb); };
    QPalette p;
    p.setColor(QPalette::Window, c(s.surface));
    p.setColor(QPalette::WindowText, c(s.onSurface));
    p.setColor(QPalette::Base, c(s.surfaceContainerLowest));
    p.setColor(QPalette::AlternateBase, c(s.surfaceContainerLow));
    p.setColor(QPalette::Text, c(s.onSurface));
    p.setColor(QPalette::PlaceholderText, c(s.onSurfaceVariant));
    p.setColor(QPalette::Button, c(s.surfaceContainer));
    p.setColor(QPalette::ButtonText, c(s.onSurface));
    p.setColor(QPalette::BrightText, c(s.onPrimary));
    p.setColor(QPalette::Highlight, c(s.primary));
    p.setColor(QPalette::HighlightedText, c(s.onPrimary));
    p.setColor(QPalette::Link, c(s.primary));
    p.setColor(QPalette::LinkVisited, c(s.tertiary));
    p.setColor(QPalette::ToolTipBase, c(s.inverseSurface));
    p.setColor(QPalette::ToolTipText, c(s.inverseOnSurface));
    return p;
}

} // namespace

void applyConfiguration(const AppConfiguration &config)
{
    QGuiApplication::setApplicationDisplayName(config.title);
    QGuiApplication::setDesktopFileName(config.desktopFileName);
    // The one supported locale; no translations are installed, so toolkit texts stay as written.
    QLocale::setDefault(config.locale);

    QList<Theme::TextFace> faces;
    for (const FontFace &face : config.fontFaces) {
        const QString loaded = loadFont(face.file);
        if (loaded.isEmpty())
            continue;
        if (!isFaceOf(loaded, config.fontFamily))
            qWarning("kit: the font %s loads as the family \"%s\", not as a face of \"%s\"", qPrintable(face.file),
                qPrintable(loaded), qPrintable(config.fontFamily));
        faces.append({loaded, face.weight, registeredWeight(loaded, face.weight)});
    }
    QStringList iconFamilies;
    for (const QString &file : config.iconFonts) {
        if (const QString loaded = loadFont(file); !loaded.isEmpty())
            iconFamilies.append(loaded);
    }

    Theme *theme = Theme::instance();
    theme->setFonts(config.fontFamily, faces, iconFamilies);
    theme->setSeedColor(config.seedColor);

    // Plain Text items use the application font, so it carries the family too.
    QGuiApplication::setFont(theme->bodyMedium());
    QGuiApplication::setPalette(paletteFrom(*theme));
}

void applyWindowIcon(const AppConfiguration &config)
{
    QIcon icon;
    for (const QString &file : config.windowIcons) {
        // Read in the format its name gives, and only in that one
        // (docs/decisions/window-icon-after-first-frame.md).
        QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) {
            qWarning(
                "kit: the window icon %s could not be read: %s", qPrintable(file), qPrintable(reader.errorString()));
            continue;
        }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    QGuiApplication::setWindowIcon(icon);
}

void prepareEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

std::unique_ptr<QQuickView> createHomeView(const AppConfiguration &config)
{
    auto view = std::make_unique<QQuickView>();
    prepareEngine(*view->engine());
    view->setTitle(config.title);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setColor(config.pageColor);
    view->setSource(config.home);

    // No smaller than the home page's layout needs, where the screen has room for that; on a
    // screen smaller still, the page scrolls. Set before the native window exists: some platforms
    // (offscreen) cannot pass size hints on later.
    view->setMinimumSize(config.minimumSize.boundedTo(view->screen()->availableGeometry().size()));
    return view;
}

void showCentred(QQuickView &window)
{
    // The whole window, frame included, fits the screen and sits in its middle. Frame sizes are
    // known once the native window exists (on X11 only after the window manager has taken it).
    window.create();
    const QMargins frame = window.frameMargins();
    const QRect available = window.screen()->availableGeometry();
    const QSize size = preferredWindowSize.boundedTo(available.size().shrunkBy(frame));
    window.resize(size);
    window.setFramePosition(available.center() - QRect(QPoint(), size.grownBy(frame)).center());
    window.show();
}

void bringForward(QWindow &window)
{
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.requestActivate();
}

} // namespace kit
