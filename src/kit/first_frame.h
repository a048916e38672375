#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QQuickWindow;
class QTimer;

// A Qt Quick window's first frame: what waits for it, and what happens when none comes.
namespace kit {

// Runs `then` once, on the window's own thread, after the window has presented its first frame:
// for what start-up can leave until the window is on the screen.
void afterFirstFrame(QQuickWindow &window, std::function<void()> then);

// Watches a Qt Quick window until its first frame, for the two ways a start can end without one:
//   failed(reason)  Qt Quick cannot render with its graphics API: it could not create the device
//                   (Qt's sceneGraphError; being connected to it also keeps Qt from its own
//                   message box and fatal exit), or the swap chain or a frame failed, which Qt
//                   only logs. Called once, on the window's thread.
//   late()          the window has been exposed for `limit` without a frame.
// Neither is called once the first frame has been swapped; the watch then ends.
class FirstFrameWatch final : public QObject
{
    Q_OBJECT

public:
    FirstFrameWatch(QQuickWindow &window, std::chrono::milliseconds limit, std::function<void(const QString &)> failed,
        std::function<void()> late);
    ~FirstFrameWatch() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Q_INVOKABLE void fail(const QString &reason);
    void stop();

    QQuickWindow &m_window;
    QTimer *m_timer;
    std::function<void(const QString &)> m_failed;
    std::function<void()> m_late;
    QMetaObject::Connection m_frames;
    bool m_done = false;
};

// Whether Qt Quick draws the window with its software backend (QT_QUICK_BACKEND=software, or
// where the platform has no GPU API), not a GPU API. Asked of the window: QQuickWindow's static
// graphicsApi() names the GPU API even on the software backend.
bool rendersInSoftware(const QQuickWindow &window);

// Starts this program again, with the same arguments, on Qt Quick's software backend, detached.
// False if it could not be started.
bool startAgainInSoftware();

} // namespace kit
