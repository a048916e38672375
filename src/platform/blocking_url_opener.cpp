#include "blocking_url_opener.h"

#include <QCoroSignal>
#include <QFutureWatcher>
#include <QPromise>

#include <exception>
#include <thread>

namespace platform {

namespace {

using Call = std::function<bool(const QString &)>;

// Starts the call on a thread of its own. The thread keeps the calls alive, so an opener that is
// destroyed meanwhile does not pull them away from under it.
QFuture<bool> startOnWorker(std::shared_ptr<const BlockingUrlCalls> calls, Call BlockingUrlCalls::*which, QString url)
{
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    try {
        std::thread([calls = std::move(calls), which, url = std::move(url), promise] {
            try {
                promise->addResult(((*calls).*which)(url));
            } catch (const std::exception &error) {
                promise->setException(std::make_exception_ptr(UrlOpenerError(error.what())));
            } catch (...) {
                promise->setException(std::make_exception_ptr(UrlOpenerError("the system call failed")));
            }
            promise->finish();
        }).detach();
    } catch (const std::system_error &error) {
        promise->setException(std::make_exception_ptr(UrlOpenerError(error.what())));
        promise->finish();
    }
    return future;
}

QCoro::Task<bool> run(std::shared_ptr<const BlockingUrlCalls> calls, Call BlockingUrlCalls::*which, QString url,
    std::chrono::milliseconds limit, const char *name)
{
    QFuture<bool> future = startOnWorker(std::move(calls), which, std::move(url));
    QFutureWatcher<bool> watcher;
    watcher.setFuture(future);
    // The watcher reports through this thread's event queue, so connecting after setFuture()
    // misses nothing. Waiting is only started when needed: an unawaited wait would never end.
    if (!future.isFinished()) {
        const auto finished = co_await qCoro(&watcher, &QFutureWatcherBase::finished, limit);
        if (!finished.has_value()) {
            const QString why =
                QStringLiteral("%1 did not return within %2 ms").arg(QLatin1String(name)).arg(limit.count());
            throw UrlOpenerError(why.toStdString());
        }
    }
    co_return future.result(); // rethrows the call's failure here, on the asking thread
}

} // namespace

BlockingUrlOpener::BlockingUrlOpener(BlockingUrlCalls calls, DesktopUrlOpenerLimits limits)
    : m_calls(std::make_shared<const BlockingUrlCalls>(std::move(calls))), m_limits(limits)
{ }

QCoro::Task<bool> BlockingUrlOpener::canOpen(QString url)
{
    return run(m_calls, &BlockingUrlCalls::canOpen, std::move(url), m_limits.canOpen, "can-open");
}

QCoro::Task<bool> BlockingUrlOpener::open(QString url, LaunchMode mode)
{
    Q_UNUSED(mode); // the shell always hands the address to another application
    return run(m_calls, &BlockingUrlCalls::open, std::move(url), m_limits.open, "open");
}

} // namespace platform
