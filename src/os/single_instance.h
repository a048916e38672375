#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace os {

// Where the instances of an application in one user session find each other: a folder that only
// the user can write to, and a key that names the files in it. No folder: each start runs alone.
struct InstanceLocation {
    QString folder;
    QString key;
};

// This session's location for the application: on Linux the user's runtime folder
// (XDG_RUNTIME_DIR), one key per display; on Windows the user's temporary folder, one key per user
// and logon session. Without a runtime folder it warns once and gives none.
InstanceLocation sessionInstanceLocation(const QString &appId);

struct SingleInstanceLimits {
    // How long a start waits for one that is still starting (it holds the start-up lock until its
    // window exists); past that, this start goes on as the instance.
    std::chrono::milliseconds starting {20000};
    // How long a running instance has to answer; one that does not is taken as hung and replaced.
    std::chrono::milliseconds answer {3000};
};

// One instance per user session. A start takes the start-up lock (a lock file the system lets go
// of when its process dies), asks the registered instance to come forward and ends if it did;
// otherwise it is the instance, keeps the lock while it loads, and once its window exists listens
// under a fresh name, registers that name and lets go of the lock.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(InstanceLocation location, SingleInstanceLimits limits = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True if a running instance answered the request to come forward: this start should end.
    // Waits while another start holds the lock. False: this start is the instance (or runs alone).
    bool askRunningInstanceToComeForward();

    // Call once the window exists: from now on emits activationRequested() whenever a later start
    // asks, and is the instance later starts find. False if this start runs alone.
    bool listen();

    // Stops answering and takes the start-up lock again, for a start this instance hands over
    // to: later starts, that one included, wait until this process ends. listen() answers again.
    void stepAside();

signals:
    void activationRequested();

private:
    bool takeStartupLock();
    void answer();

    InstanceLocation m_location;
    SingleInstanceLimits m_limits;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

} // namespace os
