#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcInstance, "os.instance", QtWarningMsg)

namespace os {

namespace {

// What a later start sends, and what the running instance answers once it has acted on it.
constexpr char request[] = "activate\n";
constexpr char reply[] = "ok\n";
constexpr qsizetype longestLine = 256;
constexpr std::chrono::milliseconds lockPollInterval {50};

QByteArray shortHash(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
}

#ifdef Q_OS_WIN
// Pipes are created with an access list that admits this user only.
constexpr QLocalServer::SocketOptions serverOptions = QLocalServer::UserAccessOption;

bool peerIsThisUser(const QLocalSocket &)
{
    return true; // the pipe's access list has decided already
}
#else
// The abstract namespace, where each side checks who the other one is
// (docs/decisions/abstract-socket-peer-check.md).
constexpr QLocalServer::SocketOptions serverOptions = QLocalServer::AbstractNamespaceOption;

bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred peer {};
    socklen_t size = sizeof(peer);
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
        peer.uid == ::geteuid();
}
#endif

QString registrationFile(const InstanceLocation &location)
{
    return QDir(location.folder).filePath(location.key + QStringLiteral(".instance"));
}

// The server name the running instance registered, if any.
QString registeredName(const InstanceLocation &location)
{
    QFile file(registrationFile(location));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString name = QString::fromUtf8(file.readLine(longestLine)).trimmed();
    return name.startsWith(location.key + u'-') ? name : QString();
}

bool askToComeForward(const QString &name, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    QLocalSocket socket;
    socket.setServerName(name);
#ifndef Q_OS_WIN
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
#endif
    socket.connectToServer();
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false; // gone: its name went with it
    if (!peerIsThisUser(socket)) {
        qCWarning(lcInstance, "%s is served by another user; this start goes on as the instance", qPrintable(name));
        return false;
    }
#ifdef Q_OS_WIN
    // This start was launched by the user and may take the foreground; the instance it asks
    // may not, unless it is let.
    ULONG server = 0;
    if (GetNamedPipeServerProcessId(HANDLE(socket.socketDescriptor()), &server))
        AllowSetForegroundWindow(server);
#endif
    socket.write(request);
    // A hung instance accepts the connection and never answers: wait for the deadline at most.
    socket.waitForBytesWritten(int(deadline.remainingTime()));
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
        socket.waitForReadyRead(int(deadline.remainingTime()));
    if (socket.canReadLine() && socket.readLine(longestLine) == reply)
        return true;
    qCWarning(lcInstance, "the running instance did not answer within %lld ms; this start replaces it",
        qlonglong(limit.count()));
    return false;
}

} // namespace

InstanceLocation sessionInstanceLocation(const QString &appId)
{
#ifdef Q_OS_WIN
    // The user's temporary folder is the user's own; the logon session tells apart two sessions
    // of the same user (pipe names, too, are machine-wide, and carry the key).
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    const QString user = qEnvironmentVariable("USERDOMAIN") + u'\\' + qEnvironmentVariable("USERNAME");
    return {QDir::tempPath(), appId + u'-' + QString::fromLatin1(shortHash(user + u'/' + QString::number(session)))};
#else
    // The runtime folder is the user's own (0700); without one, run alone
    // (docs/decisions/single-instance-lock.md).
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        qCWarning(lcInstance,
            "XDG_RUNTIME_DIR is not set; this start does not look for a running instance "
            "and runs on its own");
        return {};
    }
    // The display tells apart two graphical sessions of the same user.
    const QString display = qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        ? QStringLiteral("wayland:") + qEnvironmentVariable("WAYLAND_DISPLAY")
        : QStringLiteral("x11:") + qEnvironmentVariable("DISPLAY");
    return {folder, appId + u'-' + QString::fromLatin1(shortHash(display))};
#endif
}

SingleInstance::SingleInstance(InstanceLocation location, SingleInstanceLimits limits, QObject *parent)
    : QObject(parent), m_location(std::move(location)), m_limits(limits)
{
    m_server.setSocketOptions(serverOptions);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::takeStartupLock()
{
    m_lock = std::make_unique<QLockFile>(QDir(m_location.folder).filePath(m_location.key + QStringLiteral(".lock")));
    // Only a holder that is gone makes the lock stale, however long a start takes.
    m_lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(m_limits.starting);
    bool waited = false;
    while (!m_lock->tryLock(0)) {
        if (m_lock->error() != QLockFile::LockFailedError) {
            qCWarning(lcInstance,
                "cannot create a lock file in %s; this start does not look for a running "
                "instance and runs on its own",
                qPrintable(QDir::toNativeSeparators(m_location.folder)));
            m_location = {};
            return false;
        }
        if (deadline.hasExpired()) {
            qCWarning(lcInstance,
                "an instance has been starting for more than %lld ms; this start goes on as the "
                "instance",
                qlonglong(m_limits.starting.count()));
            return true;
        }
        if (!waited)
            qCDebug(lcInstance, "waiting for the instance that is starting");
        waited = true;
        QThread::msleep(lockPollInterval.count());
    }
    return true;
}

bool SingleInstance::askRunningInstanceToComeForward()
{
    if (m_location.folder.isEmpty() || !takeStartupLock())
        return false;
    const QString name = registeredName(m_location);
    if (!name.isEmpty() && askToComeForward(name, m_limits.answer)) {
        m_lock->unlock();
        return true;
    }
    qCDebug(lcInstance, "this start is the instance");
    return false;
}

bool SingleInstance::listen()
{
    if (m_location.folder.isEmpty())
        return false;
    // A fresh name for each instance (docs/decisions/single-instance-lock.md). No other server
    // has it: on Linux a name in use cannot be bound again, and on Windows no one can guess it.
    const quint64 nonce[2] = {QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
    const QString name = m_location.key + u'-' +
        QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(nonce), sizeof(nonce)).toHex());
    bool registered = false;
    if (m_server.listen(name)) {
        QSaveFile file(registrationFile(m_location)); // replaced whole, never seen half-written
        registered = file.open(QIODevice::WriteOnly) && file.write(name.toUtf8() + '\n') > 0 && file.commit();
        if (!registered)
            qCWarning(lcInstance, "cannot register in %s: %s", qPrintable(QDir::toNativeSeparators(m_location.folder)),
                qPrintable(file.errorString()));
    } else {
        qCWarning(lcInstance, "cannot listen as %s: %s", qPrintable(name), qPrintable(m_server.errorString()));
    }
    if (m_lock)
        m_lock->unlock();
    if (registered)
        qCDebug(lcInstance, "answering as %s", qPrintable(name));
    return registered;
}

void SingleInstance::stepAside()
{
    m_server.close();
    if (!m_location.folder.isEmpty())
        takeStartupLock();
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > longestLine)
                    socket->abort();
                return;
            }
            if (socket->readLine(longestLine) == request) {
                qCDebug(lcInstance, "asked to come forward");
                emit activationRequested();
                socket->write(reply);
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace os
