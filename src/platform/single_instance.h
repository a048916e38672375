#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>

namespace platform {

// The name of an application's one instance in this user's session: on Linux a socket in the
// user's runtime folder (only the user can reach it), one per display; on Windows a pipe named
// after the user and the logon session.
QString sessionInstanceName(const QString &appId);

// One instance per user session: the first start listens under the name, a later one asks it to
// come forward and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QString name, QObject *parent = nullptr);

    // True if an instance already running answered the request to come forward within the time
    // limit: one that is gone or hung does not. Blocks for at most the limit.
    bool askRunningInstanceToComeForward(std::chrono::milliseconds limit = std::chrono::milliseconds(1000));

    // Takes the name, from an instance that is gone or hung too, and from then on emits
    // activationRequested() whenever a later start asks. False if the name cannot be had.
    bool listen();

signals:
    void activationRequested();

private:
    void answer();

    QString m_name;
    QLocalServer m_server;
};

} // namespace platform
