// The window before its first frame on Windows: cloaked, so that nobody sees its undrawn client
// area (white or black, depending on the graphics API) flash
// (docs/decisions/page-colour-before-first-frame.md).

#include "window_background.h"

#include <QMetaObject>
#include <QWindow>

#include <windows.h>

#include <dwmapi.h>

namespace os {

namespace {

void cloak(QWindow &window, BOOL on)
{
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    DwmSetWindowAttribute(hwnd, DWMWA_CLOAK, &on, sizeof on); // fails harmlessly without DWM
}

// Only windows that report their frames (Qt Quick's) are cloaked: another window would never be
// told to show itself.
bool reportsFrames(const QWindow &window)
{
    return window.metaObject()->indexOfSignal("frameSwapped()") >= 0;
}

} // namespace

void setNativeBackground(QWindow &window, const QColor &colour)
{
    Q_UNUSED(colour); // the first frame is the first thing shown
    if (window.handle() && reportsFrames(window))
        cloak(window, TRUE);
}

void firstFramePresented(QWindow &window)
{
    if (window.handle())
        cloak(window, FALSE);
}

} // namespace os
