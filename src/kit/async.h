#pragma once

#include <QCoroTask>

namespace kit {

// Starts a task that nobody waits for. If it ends with an exception, the exception is reported
// on the diagnostic output as an unhandled asynchronous error, in one line, and the
// application goes on.
void runDetached(QCoro::Task<> task);

} // namespace kit
