#include "first_frame.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProcess>
#include <QQuickWindow>
#include <QTimer>

#include <array>
#include <string_view>

namespace kit {

namespace {

// What Qt Quick's render loops log, and do nothing more about, when a swap chain or a frame fails
// or the render thread cannot create its device (Qt 6.4's qsgrenderloop.cpp and
// qsgthreadedrenderloop.cpp). Before the first frame each of them means that none will come.
constexpr std::array<std::string_view, 4> renderFailures {
    "Failed to build or resize swapchain",
    "Failed to start frame",
    "Failed to end frame",
    "Failed to create QRhi on the render thread",
};

// The render thread logs; the watch hears it through the message handler, which chains to the
// one before it. One watch at a time, guarded, since the handler runs on any thread.
QMutex watchLock;
FirstFrameWatch *current = nullptr;
QtMessageHandler previousHandler = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg) {
        const QByteArray text = message.toUtf8();
        for (const std::string_view failure : renderFailures) {
            if (std::string_view(text.constData(), size_t(text.size())).starts_with(failure)) {
                const QMutexLocker locker(&watchLock);
                if (current) {
                    // Queued: the window's thread acts on it; a watch gone by then takes the
                    // event with it.
                    QMetaObject::invokeMethod(current, "fail", Qt::QueuedConnection, Q_ARG(QString, message));
                }
                break;
            }
        }
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void afterFirstFrame(QQuickWindow &window, std::function<void()> then)
{
    // The threaded render loop reports the swap from its render thread: queued, `then` runs on
    // the window's thread, after the swap has returned.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, std::move(then),
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

FirstFrameWatch::FirstFrameWatch(QQuickWindow &window, std::chrono::milliseconds limit,
    std::function<void(const QString &)> failed, std::function<void()> late)
    : QObject(&window), m_window(window), m_timer(new QTimer(this)), m_failed(std::move(failed)),
      m_late(std::move(late))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(limit);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!m_done)
            m_late();
    });
    connect(&window, &QQuickWindow::sceneGraphError, this,
        [this](QQuickWindow::SceneGraphError, const QString &message) { fail(message); });
    // Reported from the render thread: queued, so that a failure logged before it cannot overtake.
    m_frames = connect(&window, &QQuickWindow::frameSwapped, this, &FirstFrameWatch::stop, Qt::QueuedConnection);
    window.installEventFilter(this);
    if (window.isExposed())
        m_timer->start();
    const QMutexLocker locker(&watchLock);
    current = this;
    if (const QtMessageHandler before = qInstallMessageHandler(onMessage); before != onMessage)
        previousHandler = before;
}

FirstFrameWatch::~FirstFrameWatch()
{
    stop();
}

bool FirstFrameWatch::eventFilter(QObject *watched, QEvent *event)
{
    // From the first exposure: a window started minimized draws nothing until it is restored.
    if (event->type() == QEvent::Expose && m_window.isExposed() && !m_timer->isActive() && !m_done)
        m_timer->start();
    return QObject::eventFilter(watched, event);
}

void FirstFrameWatch::fail(const QString &reason)
{
    if (m_done)
        return;
    stop();
    m_failed(reason);
}

void FirstFrameWatch::stop()
{
    m_done = true;
    disconnect(m_frames); // the first frame is all it waits for, not every frame after it
    m_timer->stop();
    m_window.removeEventFilter(this);
    const QMutexLocker locker(&watchLock);
    if (current == this) {
        current = nullptr;
        // A handler installed after ours stays, and ours, in its chain, only passes messages on.
        if (const QtMessageHandler latest = qInstallMessageHandler(previousHandler); latest != onMessage)
            qInstallMessageHandler(latest);
    }
}

bool rendersInSoftware(const QQuickWindow &window)
{
    const QSGRendererInterface *renderer = window.rendererInterface();
    return renderer && renderer->graphicsApi() == QSGRendererInterface::Software;
}

bool startAgainInSoftware()
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(QCoreApplication::arguments().mid(1));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

} // namespace kit
