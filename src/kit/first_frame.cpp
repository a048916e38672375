#include "first_frame.h"

#include <QQuickWindow>

namespace kit {

void afterFirstFrame(QQuickWindow &window, std::function<void()> then)
{
    // The threaded render loop reports the swap from its render thread: queued, `then` runs on
    // the window's thread, after the swap has returned.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, std::move(then),
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace kit
