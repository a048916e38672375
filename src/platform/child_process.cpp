/*
 * Runs a child process as a coroutine: start, wait, then collect exit status and output. One limit
 * covers both waits. A program that cannot be started comes back as a result with `started` false,
 * while running out of time throws.
 */
#include "child_process.h"

#include "url_opener.h"

#include <QCoroProcess>
#include <QDeadlineTimer>
#include <QProcess>

namespace platform {

QCoro::Task<ChildResult> runChild(QString program, QStringList arguments, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    ChildResult result;
    result.started = co_await qCoro(process).start(QIODevice::ReadOnly, limit);
    if (!result.started) {
        if (process.error() == QProcess::Timedout)
            throw UrlOpenerError(
                QStringLiteral("%1 did not start within %2 ms").arg(program).arg(limit.count()).toStdString());
        co_return result;
    }
    // The time spent starting is taken off: with a limit of 1000 ms and a start that took 300,
    // about 700 remain. The wait gets at least 1 ms even if nothing is left.
    const auto remaining = std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 1));
    // False alone does not prove a timeout, so the process state is checked as well.
    if (!co_await qCoro(process).waitForFinished(remaining) && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000); // reaps the child; SIGKILL makes this immediate
        throw UrlOpenerError(QStringLiteral("%1 did not finish within %2 ms and was stopped")
                                 .arg(program)
                                 .arg(limit.count())
                                 .toStdString());
    }
    result.exited = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    co_return result;
}

} // namespace platform
