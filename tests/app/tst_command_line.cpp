/*
 * Checks how the arguments and the display environment decide between starting the application and
 * printing a text and exiting. startRequest() calls readStartRequest() in this process with
 * made-up environments, so a table can cover many combinations without a display. theProgram() and
 * qtOptionsReachQt() start the built executable and look at its output, and at whether it ends.
 * The tables fix a ranking: a bad argument ends with code 2 before anything else counts, then
 * help, then version, and a missing display ends with code 1 only when the application would
 * really start.
 */
#include "app/command_line.h"
#include "support/process.h"

#include <QTest>

using namespace plenvik;
using namespace std::chrono_literals;
using testing_support::Run;
using testing_support::runProgram;
using testing_support::startProgram;
using testing_support::stopProgram;

namespace {

// A Linux session with an X11 display, unless a row says otherwise.
DisplayEnvironment x11Session()
{
    // Fields not named here keep their defaults; designated initializers must follow the order in
    // which the fields are declared.
    return {.displayNamedByEnvironment = true, .display = QStringLiteral(":0")};
}

// Windows are expected to need a display variable here, but none is given, so a plain start must
// be refused.
DisplayEnvironment noDisplay()
{
    return {.displayNamedByEnvironment = true};
}

// For the built program: a terminal with no graphical session.
QProcessEnvironment withoutDisplay()
{
    // QT_QPA_PLATFORM is removed as well, because a platform chosen there lifts the need for a
    // display and the "no display" row would start the application.
    return testing_support::environmentWith(
        {}, {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")});
}

// Compared as the beginning of the output in startRequest(); the complete help text is compared in
// theProgram_data().
const QString helpStart = QStringLiteral("Usage: plenvik [options]\n");
const QString noDisplayLine =
    QStringLiteral("Plenvik needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set.\n");

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void startRequest_data();
    void startRequest();
    void theProgram_data();
    void theProgram();
    void qtOptionsReachQt();
};

void TestCommandLine::startRequest_data()
{
    // The first element is the program's own name or path, as in argv. The first row leaves even
    // that out, and an empty list must still start the application.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<DisplayEnvironment>("environment");
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // the start of standard output
    QTest::addColumn<QString>("err"); // all of standard error

    const QString version = QStringLiteral("Plenvik " PLENVIK_EXPECTED_VERSION "\n");
    const QString tryHelp = QStringLiteral("Try 'plenvik --help' for more information.\n");
    const DisplayEnvironment x11 = x11Session();
    const DisplayEnvironment none = noDisplay();

    QTest::newRow("no arguments") << QStringList {} << x11 << true << 0 << QString() << QString();
    QTest::newRow("only the program") << QStringList {"/usr/bin/plenvik"} << x11 << true << 0 << QString() << QString();
    QTest::newRow("--help") << QStringList {"plenvik", "--help"} << x11 << false << 0 << helpStart << QString();
    QTest::newRow("-h") << QStringList {"plenvik", "-h"} << x11 << false << 0 << helpStart << QString();
    // The folder does not show in the usage line: started as /opt/plenvik/bin/plenvik, the text
    // still begins with "Usage: plenvik".
    QTest::newRow("help names the program as started")
        << QStringList {"/opt/plenvik/bin/plenvik", "--help"} << x11 << false << 0 << helpStart << QString();
    QTest::newRow("--version") << QStringList {"plenvik", "--version"} << x11 << false << 0 << version << QString();
    QTest::newRow("-v") << QStringList {"plenvik", "-v"} << x11 << false << 0 << version << QString();
    QTest::newRow("-?") << QStringList {"plenvik", "-?"} << x11 << false << 0 << helpStart << QString();
    // The order on the command line does not decide: --version comes first here, yet help is
    // printed.
    QTest::newRow("help wins over version")
        << QStringList {"plenvik", "--version", "--help"} << x11 << false << 0 << helpStart << QString();
    // Help and version open no window, so they must work where a start would be refused.
    QTest::newRow("--help without a display")
        << QStringList {"plenvik", "--help"} << none << false << 0 << helpStart << QString();
    QTest::newRow("--version without a display")
        << QStringList {"plenvik", "--version"} << none << false << 0 << version << QString();

    QTest::newRow("unknown long option") << QStringList {"plenvik", "--bogus"} << x11 << false << 2 << QString()
                                         << "plenvik: unknown option '--bogus'\n" + tryHelp;
    QTest::newRow("unknown short option") << QStringList {"plenvik", "-x"} << x11 << false << 2 << QString()
                                          << "plenvik: unknown option '-x'\n" + tryHelp;
    // The whole line has to be checked before help is answered, otherwise --help would hide the
    // mistake after it.
    QTest::newRow("unknown option, even with --help")
        << QStringList {"plenvik", "--help", "--bogus"} << x11 << false << 2 << QString()
        << "plenvik: unknown option '--bogus'\n" + tryHelp;
    // Code 2 and not 1: the mistake in the arguments is reported before the missing display.
    QTest::newRow("unknown option without a display") << QStringList {"plenvik", "--bogus"} << none << false << 2
                                                      << QString() << "plenvik: unknown option '--bogus'\n" + tryHelp;
    QTest::newRow("an argument that is no option")
        << QStringList {"plenvik", "https://example.org"} << x11 << false << 2 << QString()
        << "plenvik: unexpected argument 'https://example.org'\n" + tryHelp;
    // A single dash has no option name after it, so it is reported as an argument and not as an
    // unknown option.
    QTest::newRow("a lone dash") << QStringList {"plenvik", "-"} << x11 << false << 2 << QString()
                                 << "plenvik: unexpected argument '-'\n" + tryHelp;
    // The option stands last, so there is no next argument to serve as its value.
    QTest::newRow("a Qt option without its value")
        << QStringList {"plenvik", "-platform"} << x11 << false << 2 << QString()
        << "plenvik: option '-platform' needs a value\n" + tryHelp;

    QTest::newRow("Qt: -platform") << QStringList {"plenvik", "-platform", "xcb"} << x11 << true << 0 << QString()
                                   << QString();
    QTest::newRow("Qt: --platform") << QStringList {"plenvik", "--platform", "xcb"} << x11 << true << 0 << QString()
                                    << QString();
    // The "--help" in this row is the window title, the value of -qwindowtitle, so it must start
    // the application and not print help.
    QTest::newRow("Qt: window geometry, title and icon") << QStringList {"plenvik", "-qwindowgeometry", "400x300+10+10",
                                                                "-qwindowtitle", "--help", "-qwindowicon", "icon.png"}
                                                         << x11 << true << 0 << QString() << QString();
    QTest::newRow("Qt: X11's own") << QStringList {"plenvik", "-display", ":1", "-name", "p", "-geometry", "400x300",
                                          "-sync", "-nograb"}
                                   << x11 << true << 0 << QString() << QString();
    // "-style" consumes "Basic", while "-style=Basic" carries its value with it. If the second
    // form also took an argument, the row would end in a missing value.
    QTest::newRow("Qt: style, with a space or =")
        << QStringList {"plenvik", "-style", "Basic", "-style=Basic"} << x11 << true << 0 << QString() << QString();
    QTest::newRow("Qt: flags and plugins") << QStringList {"plenvik", "-reverse", "-plugin", "evdevtouch",
                                                  "-platformtheme", "gtk3", "-qmljsdebugger=port:3768"}
                                           << x11 << true << 0 << QString() << QString();

    // Every option Qt takes (docs/command-line.md), with one dash and with two. One that takes a value consumes
    // the next argument, here "--version"; a flag or an option with its value attached does not.
    for (const char *dashes : {"-", "--"}) {
        // With {"plenvik", "-platform", "--version"} the last argument is swallowed as the
        // platform, so the start goes on. An option missing from the parser's list would give code
        // 2 instead. Seventeen names with two kinds of dashes make 34 rows.
        for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                 "qwindowicon", "qwindowtitle", "session", "qmljsdebugger", "style", "display", "geometry", "title",
                 "icon", "name", "visual", "glxvisual"}) {
            const QString option = QLatin1String(dashes) + QLatin1String(name);
            QTest::addRow("Qt: %s takes a value", qPrintable(option))
                << QStringList {"plenvik", option, "--version"} << x11 << true << 0 << QString() << QString();
        }
        // The opposite proof: --version is still seen as an option of its own, so the version is
        // printed. qmljsdebugger and style are in both lists, because they take the next argument
        // only when no value is attached with "=".
        for (const char *name : {"reverse", "sync", "dograb", "nograb", "testability", "qmljsdebugger=port:3768",
                 "style=Basic", "dialogs=none"}) {
            const QString option = QLatin1String(dashes) + QLatin1String(name);
            QTest::addRow("Qt: %s takes no value", qPrintable(option))
                << QStringList {"plenvik", option, "--version"} << x11 << false << 0 << version << QString();
        }
    }
    // "-reverser" begins with the known "-reverse", so names must be matched whole.
    QTest::newRow("Qt: a flag is no prefix") << QStringList {"plenvik", "-reverser"} << x11 << false << 2 << QString()
                                             << "plenvik: unknown option '-reverser'\n" + tryHelp;

    QTest::newRow("no display") << QStringList {"plenvik"} << none << false << 1 << QString() << noDisplayLine;
    // Variables that are set but empty count like variables that are not set.
    QTest::newRow("no display, empty variables") << QStringList {"plenvik"}
                                                 << DisplayEnvironment {.displayNamedByEnvironment = true,
                                                        .display = "",
                                                        .waylandDisplay = "",
                                                        .qpaPlatform = ""}
                                                 << false << 1 << QString() << noDisplayLine;
    QTest::newRow("Wayland only") << QStringList {"plenvik"}
                                  << DisplayEnvironment {.displayNamedByEnvironment = true,
                                         .waylandDisplay = "wayland-0"}
                                  << true << 0 << QString() << QString();
    // A platform named in the environment or by -platform is taken as the user's choice, and it
    // need not use a display at all, as with offscreen.
    QTest::newRow("no display, platform from the environment")
        << QStringList {"plenvik"} << DisplayEnvironment {.displayNamedByEnvironment = true, .qpaPlatform = "offscreen"}
        << true << 0 << QString() << QString();
    QTest::newRow("no display, -platform offscreen")
        << QStringList {"plenvik", "-platform", "offscreen"} << none << true << 0 << QString() << QString();
    // The display comes from the command line here, so the empty environment is no obstacle.
    QTest::newRow("no display variable, -display given")
        << QStringList {"plenvik", "-display", ":3"} << none << true << 0 << QString() << QString();
    // displayNamedByEnvironment keeps its default here, and the missing display is then not held
    // against the start.
    QTest::newRow("a system where windows need no display variable (Windows)")
        << QStringList {"plenvik.exe"} << DisplayEnvironment {} << true << 0 << QString() << QString();
}

void TestCommandLine::startRequest()
{
    QFETCH(QStringList, arguments);
    QFETCH(DisplayEnvironment, environment);
    QFETCH(bool, run);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const StartRequest request = readStartRequest(arguments, environment);
    QCOMPARE(request.run, run);
    QCOMPARE(request.exitCode, exitCode);
    // Every text starts with the empty string, so this check says nothing in rows that expect no
    // output; the comparison of isEmpty() after it catches unexpected output there.
    QVERIFY2(request.standardOutput.startsWith(out), qPrintable(request.standardOutput));
    QCOMPARE(request.standardOutput.isEmpty(), out.isEmpty());
    QCOMPARE(request.standardError, err);
}

// The built program, as a user would start it from a terminal without any display.
void TestCommandLine::theProgram_data()
{
    // Without the program's name, unlike in startRequest_data(): runProgram() gets the executable
    // separately.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("--help") << QStringList {"--help"} << 0
                            << QStringLiteral(
                                   "Usage: plenvik [options]\n" PLENVIK_EXPECTED_DESCRIPTION ".\n\nOptions:\n"
                                   "  -h, --help     Show this help and exit.\n"
                                   "  -v, --version  Show the version and exit.\n\n"
                                   "Qt's own options, such as -platform, -qwindowgeometry and -style, "
                                   "are passed on to Qt.\n")
                            << QString();
    QTest::newRow("--version") << QStringList {"--version"} << 0
                               << QStringLiteral("Plenvik " PLENVIK_EXPECTED_VERSION "\n") << QString();
    QTest::newRow("unknown option") << QStringList {"--bogus"} << 2 << QString()
                                    << QStringLiteral("plenvik: unknown option '--bogus'\n"
                                                      "Try 'plenvik --help' for more information.\n");
    QTest::newRow("no display") << QStringList {} << 1 << QString() << noDisplayLine;
}

void TestCommandLine::theProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run run = runProgram(QStringLiteral(PLENVIK_EXECUTABLE), arguments, withoutDisplay(), 30s);
    // Checked first, since the output and exit code of a program that has not ended prove nothing.
    // What it wrote to standard error becomes the failure message.
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(QString::fromLocal8Bit(run.standardOutput), out);
    QCOMPARE(QString::fromLocal8Bit(run.standardError), err);
    QCOMPARE(run.exitCode, exitCode);
}

// Options that Qt takes are not turned away: the program starts and keeps running.
void TestCommandLine::qtOptionsReachQt()
{
    // The offscreen platform given here lets the application start although the environment names
    // no display.
    const std::unique_ptr<QProcess> plenvik = startProgram(QStringLiteral(PLENVIK_EXECUTABLE),
        {"-platform", "offscreen", "-qwindowgeometry", "400x300+0+0", "-qwindowtitle", "Plenvik", "-style", "Basic",
            "-reverse"},
        withoutDisplay());
    QVERIFY(plenvik);
    // Running on is the good result, so a passing test spends the full two seconds here.
    const bool ended = plenvik->waitForFinished(2000);
    const QByteArray err = plenvik->readAllStandardError();
    // Stopped before the checks, because a failing QVERIFY2 returns at once and would skip this.
    // Standard error is read before that, so nothing written during the stop is taken for a
    // complaint about the options.
    stopProgram(*plenvik);
    QVERIFY2(!ended, err.constData());
    QVERIFY2(err.isEmpty(), err.constData());
}

// A core application is enough to run child processes, so this test itself needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
