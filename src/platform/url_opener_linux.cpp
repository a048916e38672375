// URL opener for Linux and other freedesktop systems: xdg-utils answers and opens.

#include "child_process.h"
#include "url_opener.h"

#include <QStandardPaths>

namespace platform {

namespace {

[[noreturn]] void fail(const char *why)
{
    throw UrlOpenerError(why);
}

class XdgUrlOpener final : public UrlOpener
{
public:
    explicit XdgUrlOpener(DesktopUrlOpenerLimits limits) : m_limits(limits) { }

    QCoro::Task<bool> canOpen(QString url) override
    {
        Q_UNUSED(url); // the answer depends on the scheme only, and only https is ever asked
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
            co_return false;
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (xdgMime.isEmpty())
            co_return false;
        const QStringList query {
            QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/https")};
        const ChildResult answer = co_await runChild(xdgMime, query, m_limits.canOpen);
        co_return answer.started &&answer.exited &&answer.exitCode == 0 && !answer.output.trimmed().isEmpty();
    }

    QCoro::Task<bool> open(QString url, LaunchMode mode) override
    {
        Q_UNUSED(mode); // xdg-open always hands the address to another application
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (xdgOpen.isEmpty())
            fail("xdg-open is not on PATH");
        const QStringList arguments {url}; // the address alone, never through a shell
        const ChildResult result = co_await runChild(xdgOpen, arguments, m_limits.open);
        if (!result.started)
            fail("xdg-open could not be started");
        co_return result.exited &&result.exitCode == 0;
    }

private:
    DesktopUrlOpenerLimits m_limits;
};

} // namespace

std::unique_ptr<UrlOpener> createDesktopUrlOpener(DesktopUrlOpenerLimits limits)
{
    return std::make_unique<XdgUrlOpener>(limits);
}

} // namespace platform
