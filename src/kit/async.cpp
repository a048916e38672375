#include "async.h"

#include <QtGlobal>

#include <exception>

namespace kit {

namespace {

QCoro::Task<> reportFailure(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        qWarning("Unhandled asynchronous error: %s", e.what());
    } catch (...) {
        qWarning("Unhandled asynchronous error: an exception of unknown type");
    }
}

} // namespace

void runDetached(QCoro::Task<> task)
{
    reportFailure(std::move(task)); // runs on; its frame is freed when it finishes
}

} // namespace kit
