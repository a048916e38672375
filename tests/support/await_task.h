#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace testing_support {

namespace detail {
template<typename T>
QCoro::Task<> collect(
    QCoro::Task<T> task, std::optional<T> *value, std::exception_ptr *error, bool *done, QEventLoop *loop)
{
    try {
        *value = co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
} // namespace detail

// Runs the event loop until the task ends, then returns its value or rethrows its exception.
// (QCoro::waitFor never returns from a task that throws.)
template<typename T>
T awaitTask(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    detail::collect(std::move(task), &value, &error, &done, &loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return *value;
}

} // namespace testing_support
