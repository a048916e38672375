#pragma once

#include <functional>

namespace plenvik {

// The start-up sequence, step by step.
struct StartupSteps {
    std::function<void()> registerPlatformComponents; // may throw
    std::function<void()> bindToolkit;
    std::function<void()> requestOverlayStyle;
    std::function<void()> mount;
};

// Runs the steps in order. A failed registration is reported in one line and start-up goes on;
// the other steps' failures are not caught.
void runStartup(const StartupSteps &steps);

// Plenvik's own request for the system overlay: the brand colour with light icons.
void requestDesktopOverlayStyle();

// Starts Plenvik and runs it until its window is closed; or, where the command line asks for
// help or the version, is wrong, or there is no display, prints one text and returns the exit code.
int runApplication(int &argc, char **argv);

} // namespace plenvik
