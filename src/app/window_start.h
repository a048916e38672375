#pragma once

class QQuickWindow;

namespace kit {
struct AppConfig;
}

namespace plenvik {

// The window's start around its first frame.

// Before the window is created: until its first frame, the system shows the page colour there.
void showPageColourUntilFirstFrame();

// Right after the window is shown: once its first frame is on the screen, the window is revealed
// where the system hides it until then, it gets the application's icon, and the URL opener loads
// what the first press needs, away from the UI thread, so that neither the first frame nor the
// press waits for any of it.
void finishStartAfterFirstFrame(QQuickWindow &window, const kit::AppConfig &config);

} // namespace plenvik
