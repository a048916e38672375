#pragma once

#include <functional>

class QQuickWindow;

namespace kit {

// Runs `then` once, on the window's own thread, after the window has presented its first frame:
// for what start-up can leave until the window is on the screen.
void afterFirstFrame(QQuickWindow &window, std::function<void()> then);

} // namespace kit
