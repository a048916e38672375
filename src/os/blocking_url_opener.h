#pragma once

#include "url_opener.h"

#include <functional>

class QThreadPool;

namespace os {

// System calls that answer only by blocking the calling thread (the Windows shell's; on Linux,
// GIO's, each waited for on a main context of its own). They run on worker threads, so the UI
// thread never waits for them.
struct BlockingUrlCalls {
    std::function<bool(const QUrl &url)> canOpen;
    std::function<bool(const QUrl &url)> open;
    std::function<void(const QUrl &url)> prepare; // optional: loads what the others need
};

// A URL opener over blocking calls. Each operation hands its call to a worker thread that is
// already waiting (one is started by prepare(), and each stays once started; a new one only
// when all are busy) and delivers the answer back on the thread that asked. A call that throws,
// or that does not return within its limit, ends the operation with UrlOpenerError; a call past
// its limit is left to finish on its thread, and its answer is dropped.
class BlockingUrlOpener final : public UrlOpener
{
public:
    BlockingUrlOpener(BlockingUrlCalls calls, DesktopUrlOpenerLimits limits);

    QCoro::Task<bool> canOpen(QUrl url) override;
    QCoro::Task<bool> open(QUrl url) override;
    void prepare(QUrl url) override;

private:
    BlockingUrlCalls m_calls;
    DesktopUrlOpenerLimits m_limits;
};

// The worker threads every BlockingUrlOpener hands its calls to, shared by all of them.
QThreadPool &blockingCallWorkers();

} // namespace os
