#include "blocking_url_opener.h"

#include <QCoroSignal>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <exception>

namespace os {

// Threads that wait for calls, started once and kept (docs/decisions/kept-worker-threads.md).
// Never destroyed: at exit, a hung call must not hold the application up.
QThreadPool &blockingCallWorkers()
{
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool;
        p->setExpiryTimeout(-1);
        p->setMaxThreadCount(64); // hung calls, each on a thread of its own, before calls queue up
        return p;
    }();
    return *pool;
}

namespace {

using Call = std::function<bool(const QUrl &)>;

// Starts the call on a worker, which keeps its own copy of it: an opener destroyed meanwhile
// does not pull it away from under the thread.
QFuture<bool> startOnWorker(Call call, QUrl url)
{
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    const auto work = [call = std::move(call), url = std::move(url), promise] {
        try {
            promise->addResult(call(url));
        } catch (const std::exception &error) {
            promise->setException(std::make_exception_ptr(UrlOpenerError(error.what())));
        } catch (...) {
            promise->setException(std::make_exception_ptr(UrlOpenerError("the system call failed")));
        }
        promise->finish();
    };
    if (!blockingCallWorkers().tryStart(work)) { // no thread to be had (the system refused one)
        promise->setException(std::make_exception_ptr(UrlOpenerError("no thread for the system call")));
        promise->finish();
    }
    return future;
}

QCoro::Task<bool> run(Call call, QUrl url, std::chrono::milliseconds limit, const char *name)
{
    QFuture<bool> future = startOnWorker(std::move(call), std::move(url));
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
    : m_calls(std::move(calls)), m_limits(limits)
{ }

QCoro::Task<bool> BlockingUrlOpener::canOpen(QUrl url)
{
    return run(m_calls.canOpen, std::move(url), m_limits.canOpen, "can-open");
}

void BlockingUrlOpener::prepare(QUrl url)
{
    blockingCallWorkers().start([prepare = m_calls.prepare, url = std::move(url)] {
        try {
            if (prepare)
                prepare(url);
        } catch (...) {
            // The operations load what they need themselves, and report it if they cannot.
        }
    });
    // A second thread, started while the first one prepares: the can-open's thread may not be
    // back to waiting when the open is asked for right after its answer.
    blockingCallWorkers().start([] { });
}

QCoro::Task<bool> BlockingUrlOpener::open(QUrl url)
{
    return run(m_calls.open, std::move(url), m_limits.open, "open");
}

} // namespace os
