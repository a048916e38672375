#include "window_background.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace os {

namespace {

// Qt creates native windows in many places (show(), create(), a change of flags recreates one);
// the surface event is the one moment common to all of them, before the window is mapped.
class NativeBackground final : public QObject
{
public:
    NativeBackground(const QColor &colour, QObject *parent) : QObject(parent), m_colour(colour) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto *window = qobject_cast<QWindow *>(watched); window && window->isTopLevel())
                setNativeBackground(*window, m_colour);
        }
        return false;
    }

private:
    QColor m_colour;
};

} // namespace

void showUntilFirstFrame(const QColor &colour)
{
    qGuiApp->installEventFilter(new NativeBackground(colour, qGuiApp));
}

} // namespace os
