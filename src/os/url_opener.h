#pragma once

#include <QCoroTask>
#include <QUrl>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace os {

// An operation of the URL opener could not give an answer (the system refused, a helper hung).
class UrlOpenerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Hands addresses to the operating system. Both operations complete on the thread that started
// them (the UI thread) without blocking it, with a boolean or by throwing UrlOpenerError.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    virtual QCoro::Task<bool> canOpen(QUrl url) = 0;
    // Opens the address in the application the user has chosen for its scheme (the browser).
    virtual QCoro::Task<bool> open(QUrl url) = 0;

    // Loads, away from the calling thread, what operations on this address will need (libraries,
    // a connection to the session), so that the first press is as quick as the next ones.
    // Returns at once; whatever fails here is tried again by the operations themselves.
    virtual void prepare(QUrl url) { Q_UNUSED(url); }

    // The process-wide opener, set once at start-up; null until then.
    static UrlOpener *instance();
    static void setInstance(std::unique_ptr<UrlOpener> opener);
};

struct DesktopUrlOpenerLimits {
    // A helper that does not answer in time ends the operation as a failure.
    std::chrono::milliseconds canOpen {5000};
    std::chrono::milliseconds open {20000};
};

// Whether the address is one meant for another application: a valid URL whose scheme has two or
// more characters (one letter is a drive) and is not "file". A shell given anything else would
// take it as a path to a document or a program.
bool isExternalUrl(const QUrl &url);

// This operating system's opener (one implementation per system, chosen at build time).
std::unique_ptr<UrlOpener> createDesktopUrlOpener(DesktopUrlOpenerLimits limits = {});

} // namespace os
