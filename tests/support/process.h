#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <utility>

// Starting a program under test (the built application, a helper tool) as a process of its own,
// and waiting for what it prints and for its end.
namespace testing_support {

// The system's environment with `set` added (or replaced) and `unset` removed.
inline QProcessEnvironment environmentWith(
    std::initializer_list<std::pair<QString, QString>> set, std::initializer_list<QString> unset = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : set)
        environment.insert(name, value);
    for (const QString &name : unset)
        environment.remove(name);
    return environment;
}

// Starts `program`; null if it could not be started.
inline std::unique_ptr<QProcess> startProgram(
    const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    if (!process->waitForStarted())
        return nullptr;
    return process;
}

// Asks a started program to end, and kills it if it has not ended within 5 s.
inline void stopProgram(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished();
}

// How a program run to its end ended. `finished` is false when it did not start, crashed or
// outlived the time it was given (it is killed then).
struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

inline Run runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
    std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    Run run;
    std::unique_ptr<QProcess> process = startProgram(program, arguments, environment);
    if (!process)
        return run;
    const bool ended = process->waitForFinished(int(timeout.count()));
    if (!ended)
        stopProgram(*process);
    run.finished = ended && process->exitStatus() == QProcess::NormalExit;
    run.exitCode = process->exitCode();
    run.standardOutput = process->readAllStandardOutput();
    run.standardError = process->readAllStandardError();
    return run;
}

} // namespace testing_support
