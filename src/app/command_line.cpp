/*
 * Decides whether a start goes on to a window or ends with a text and an exit code.
 * readStartRequest works only from the arguments and environment passed to it;
 * systemDisplayEnvironment collects the real variables, and printStartRequest writes out the
 * result. Qt's options are checked by name and left in place, so a mistyped one ends the start.
 */
#include "command_line.h"

#include "product.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>

namespace plenvik {

namespace {

using namespace Qt::StringLiterals;

// The options QGuiApplication, its X11 platform and Qt Quick Controls take from the command line
// (see QGuiApplication's documentation), without their leading dash. Qt accepts each with one
// dash or two.
constexpr std::array qtOptionsWithValue {u"platform", u"platformpluginpath", u"platformtheme", u"plugin",
    u"qwindowgeometry", u"qwindowicon", u"qwindowtitle", u"session", u"qmljsdebugger", u"style", u"display",
    u"geometry", u"title", u"icon", u"name", u"visual", u"glxvisual"};
constexpr std::array qtFlags {u"reverse", u"sync", u"dograb", u"nograb", u"testability"};
// The equals sign is part of each prefix: "style=Fusion" matches here, while a bare "style" is in
// the first list and takes the next argument as its value.
constexpr std::array qtOptionsWithAttachedValue {u"qmljsdebugger=", u"style=", u"dialogs="};

// Compares whole names and case: "Platform" matches nothing and ends as an unknown option.
bool isOneOf(QStringView name, const auto &names)
{
    return std::any_of(names.begin(), names.end(), [&](const char16_t *n) { return name == QStringView(n); });
}

bool startsWithOneOf(QStringView name, const auto &prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const char16_t *p) { return name.startsWith(p); });
}

QString helpText(const QString &program)
{
    return u"Usage: %1 [options]\n"
           "%2.\n"
           "\n"
           "Options:\n"
           "  -h, --help     Show this help and exit.\n"
           "  -v, --version  Show the version and exit.\n"
           "\n"
           "Qt's own options, such as -platform, -qwindowgeometry and -style, are passed on to Qt.\n"_s.arg(
               program, Product::summary());
}

StartRequest usageError(const QString &program, const QString &problem)
{
    // Both texts go in through one arg() call, so a "%2" typed by the user is printed as it
    // stands; in chained calls the second would replace it.
    return {.run = false,
        .exitCode = 2,
        .standardError = u"%1: %2\nTry '%1 --help' for more information.\n"_s.arg(program, problem)};
}

} // namespace

DisplayEnvironment systemDisplayEnvironment()
{
    // An unset variable and one set to nothing both read as an empty string, so DISPLAY="" counts
    // as no display.
    return {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
        .displayNamedByEnvironment = true,
#endif
        .display = qEnvironmentVariable("DISPLAY"),
        .waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY"),
        .qpaPlatform = qEnvironmentVariable("QT_QPA_PLATFORM"),
    };
}

StartRequest readStartRequest(const QStringList &arguments, const DisplayEnvironment &environment)
{
    const QString program = arguments.isEmpty() ? u"plenvik"_s : QFileInfo(arguments.first()).fileName();
    bool help = false, version = false, displayChosen = false;
    // Help and version are only noted here, so a later mistake still wins: "--help --bogus" gives
    // the usage error with exit code 2. With both noted, help is printed.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"-h" || argument == u"--help" || argument == u"-?") {
            help = true;
            continue;
        }
        if (argument == u"-v" || argument == u"--version") {
            version = true;
            continue;
        }
        if (!argument.startsWith(u'-') || argument == u"-" || argument == u"--")
            return usageError(program, u"unexpected argument '%1'"_s.arg(argument));
        const QStringView name = QStringView(argument).mid(argument.startsWith(u"--") ? 2 : 1);
        if (isOneOf(name, qtOptionsWithValue)) {
            // Steps over the value so that it is not read as an argument itself: in "-platform
            // offscreen", the second word would be refused. A value that looks like an option is
            // taken too, so "-title --help" asks for no help.
            if (++i == arguments.size())
                return usageError(program, u"option '%1' needs a value"_s.arg(argument));
            displayChosen = displayChosen || name == u"platform" || name == u"display";
        } else if (!isOneOf(name, qtFlags) && !startsWithOneOf(name, qtOptionsWithAttachedValue)) {
            return usageError(program, u"unknown option '%1'"_s.arg(argument));
        }
    }
    if (help)
        return {.run = false, .standardOutput = helpText(program)};
    if (version)
        return {.run = false, .standardOutput = u"%1 %2\n"_s.arg(Product::name(), Product::version())};

    // Comes after help and version, which therefore work without a display. One sign of a display
    // is enough to go on: either variable, QT_QPA_PLATFORM, or -platform or -display among the
    // arguments.
    if (environment.displayNamedByEnvironment && !displayChosen && environment.qpaPlatform.isEmpty() &&
        environment.display.isEmpty() && environment.waylandDisplay.isEmpty()) {
        return {.run = false,
            .exitCode = 1,
            .standardError =
                u"%1 needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"_s.arg(Product::name())};
    }
    return {};
}

StartRequest readCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return readStartRequest(arguments, systemDisplayEnvironment());
}

int printStartRequest(const StartRequest &request)
{
    std::fputs(request.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(request.standardError.toLocal8Bit().constData(), stderr);
    return request.exitCode;
}

} // namespace plenvik
