#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcInstance, "platform.instance", QtWarningMsg)

namespace platform {

namespace {

// What a later start sends, and what the running instance answers once it has acted on it.
constexpr char request[] = "activate\n";
constexpr char reply[] = "ok\n";
constexpr qsizetype longestRequest = 64;

QByteArray shortHash(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
}

} // namespace

QString sessionInstanceName(const QString &appId)
{
#ifdef Q_OS_WIN
    // Pipe names are machine-wide: the user and the logon session make them ours. The pipe itself
    // admits this user only (QLocalServer::UserAccessOption).
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    const QString user = qEnvironmentVariable("USERDOMAIN") + u'\\' + qEnvironmentVariable("USERNAME");
    return appId + u'-' + QString::fromLatin1(shortHash(user + u'/' + QString::number(session)));
#else
    // The runtime folder is the user's own (0700; Qt makes a private one if XDG_RUNTIME_DIR is
    // missing); the display tells apart two graphical sessions of the same user.
    const QString display = qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        ? QStringLiteral("wayland:") + qEnvironmentVariable("WAYLAND_DISPLAY")
        : QStringLiteral("x11:") + qEnvironmentVariable("DISPLAY");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(appId + u'-' + QString::fromLatin1(shortHash(display)) + QStringLiteral(".instance"));
#endif
}

SingleInstance::SingleInstance(QString name, QObject *parent) : QObject(parent), m_name(std::move(name))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

bool SingleInstance::askRunningInstanceToComeForward(std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(int(deadline.remainingTime()))) {
        socket.write(request);
        // A hung instance accepts the connection and never answers: wait for the deadline at most.
        socket.waitForBytesWritten(int(deadline.remainingTime()));
        while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
            socket.waitForReadyRead(int(deadline.remainingTime()));
        if (socket.canReadLine() && socket.readLine(longestRequest) == reply)
            return true;
        qCWarning(lcInstance, "the running instance did not answer in time");
    }
    return false;
}

bool SingleInstance::listen()
{
    // With UserAccessOption the socket is made in a private folder and moved into place, over
    // one that an instance left behind or still holds.
    if (m_server.listen(m_name))
        return true;
    qCWarning(lcInstance, "cannot listen as %s: %s", qPrintable(m_name), qPrintable(m_server.errorString()));
    return false;
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > longestRequest)
                    socket->abort();
                return;
            }
            if (socket->readLine(longestRequest) == request) {
                qCDebug(lcInstance, "asked to come forward");
                emit activationRequested();
                socket->write(reply);
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace platform
