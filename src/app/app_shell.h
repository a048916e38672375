#pragma once

#include <functional>

class QWindow;

namespace plenvik {

// The start-up sequence, step by step.
struct StartupSteps {
    std::function<void()> registerPlatformComponents; // may throw
    std::function<void()> bindToolkit;
    std::function<bool()> becomeOnlyInstance; // false: a running instance was asked to come forward
    std::function<void()> requestOverlayStyle;
    std::function<void()> mount;
};

// Runs the steps in order. A failed registration is reported in one line and start-up goes on;
// the other steps' failures are not caught. When another instance is already running, start-up
// ends after asking it to come forward, and this returns false.
bool runStartup(const StartupSteps &steps);

// Shows the window, restored, on top and with the focus: what a second start asks of the first.
void bringForward(QWindow &window);

// Plenvik's own request for the system overlay: the brand colour with light icons.
void requestDesktopOverlayStyle();

// Starts Plenvik and runs it until its window is closed; or, where the command line asks for
// help or the version, is wrong, or there is no display, prints one text and returns the exit code.
int runApplication(int &argc, char **argv);

} // namespace plenvik
