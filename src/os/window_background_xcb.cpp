// The window background on X11, where Qt gives its windows none
// (docs/decisions/page-colour-before-first-frame.md). A background pixel is painted by the server
// itself, the moment the window maps.

#include "window_background.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#endif

namespace os {

namespace {

#if QT_CONFIG(xcb)
// Qt's X11 plugin has loaded libxcb already; taking the one function from it costs nothing at
// start-up and links nothing more into the application.
decltype(&xcb_change_window_attributes) changeWindowAttributes()
{
    static const auto function = [] {
        QLibrary library(QStringLiteral("xcb"), 1);
        return library.load()
            ? reinterpret_cast<decltype(&xcb_change_window_attributes)>(library.resolve("xcb_change_window_attributes"))
            : nullptr;
    }();
    return function;
}

// The pixel of an opaque colour in the TrueColor visuals Qt uses (depth 24, or 32 with alpha in
// the top byte; the server ignores the bits above a window's depth).
uint32_t pixelOf(const QColor &colour)
{
    return 0xFF000000u | (colour.rgb() & 0xFFFFFFu);
}
#endif

} // namespace

void setNativeBackground(QWindow &window, const QColor &colour)
{
#if QT_CONFIG(xcb)
    // Only Qt's X11 plugin has X11 windows; others may still answer for an X11 connection
    // (offscreen keeps one for its OpenGL), without one behind the window.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle())
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    const auto change = changeWindowAttributes();
    if (!connection || !change)
        return;
    const uint32_t pixel = pixelOf(colour);
    change(connection, xcb_window_t(window.winId()), XCB_CW_BACK_PIXEL, &pixel);
    // Qt flushes its connection when it maps the window.
#else
    Q_UNUSED(window);
    Q_UNUSED(colour);
#endif
}

void firstFramePresented(QWindow &window)
{
    Q_UNUSED(window); // the frame covers the background; nothing to undo
}

} // namespace os
