#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plenvik {

// The home screen's actions. Holds nothing: every press starts afresh.
class DesktopHomeActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // The primary button: starts openWeb() and returns at once. Presses are not guarded; each
    // one is its own action.
    Q_INVOKABLE void startOpenWeb();

private:
    // Opens the platform's address in the user's browser, if the system can open it.
    static QCoro::Task<> openWeb();
};

} // namespace plenvik
