#pragma once

#include <QColor>

class QWindow;

namespace os {

// What the system shows of a top-level window between its appearing and its first frame: the
// given colour, instead of black (X11 without a compositor), white or whatever was behind it.
//   X11: the native window's background pixel, which the X server paints as soon as it maps.
//   Windows: a Qt Quick window is kept cloaked by the compositor (DWM) until firstFramePresented().
//   Wayland and others: nothing to do; a Wayland surface shows nothing before its first buffer.

// Gives every native window created from now on that colour, before it is shown. Call once,
// after the application object exists.
void showUntilFirstFrame(const QColor &colour);

// The same for one window whose native window already exists and is not shown yet.
void setNativeBackground(QWindow &window, const QColor &colour);

// Tells the system that the window has presented its first frame (Windows: uncloaks it).
void firstFramePresented(QWindow &window);

} // namespace os
