#pragma once

#include <QString>
#include <QStringList>

namespace plenvik {

// What the system tells a start about where windows can go.
struct DisplayEnvironment {
    // Windows need a display named by DISPLAY or WAYLAND_DISPLAY (X11 and Wayland systems; on
    // Windows and macOS there is always a display).
    bool displayNamedByEnvironment = false;
    QString display {}; // DISPLAY
    QString waylandDisplay {}; // WAYLAND_DISPLAY
    QString qpaPlatform {}; // QT_QPA_PLATFORM: a platform chosen explicitly (offscreen, vnc, ...)
};

// This process's environment.
DisplayEnvironment systemDisplayEnvironment();

// Whether this start shows the window or only prints a text and exits, decided before anything
// needs a display.
struct StartRequest {
    bool run = true;
    int exitCode = 0;
    QString standardOutput {};
    QString standardError {};
};

// `arguments` as main() got them, the program first. Plenvik's own options are --help and
// --version; Qt's own (-platform, -qwindowgeometry, -style, ...) are left for Qt; anything else
// is an error (exit code 2). Without a display, and none chosen, the start ends with exit code 1.
StartRequest readStartRequest(const QStringList &arguments, const DisplayEnvironment &environment);

// main()'s command line, in this process's environment.
StartRequest readCommandLine(int argc, char **argv);

// Prints what a start that shows no window has to say (help, version, an error); its exit code.
int printStartRequest(const StartRequest &request);

} // namespace plenvik
