#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>

namespace platform {

struct ChildResult {
    bool started = false; // false: the program could not be run at all
    bool exited = false; // false: it crashed or was killed
    int exitCode = -1;
    QByteArray output; // standard output
};

// Runs a program asynchronously, arguments passed as they are (no shell), and waits at most
// `limit` for it to finish. A program still running at the limit is killed and the call throws
// UrlOpenerError naming it.
QCoro::Task<ChildResult> runChild(QString program, QStringList arguments, std::chrono::milliseconds limit);

} // namespace platform
