// Places a top-level window from the Windows side: its client area at X, Y and W x H physical
// pixels.   place_window.exe TITLE X Y W H   (waits up to 30 s for the window)
// Wine 10 does not hand an X11 move or resize made from outside (xdotool) to the Windows window,
// which keeps its own size and position: a window is placed as Windows places it, by SetWindowPos,
// from a process aware of each monitor's DPI, so that the pixels are the screen's at any scale.
#include <windows.h>
int wmain(int argc, wchar_t **argv)
{
    if (argc != 6)
        return 1;
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    HWND window = nullptr;
    for (int i = 0; i < 300 && !(window = FindWindowW(nullptr, argv[1])); ++i)
        Sleep(100);
    if (!window)
        return 2;
    const int x = _wtoi(argv[2]), y = _wtoi(argv[3]), w = _wtoi(argv[4]), h = _wtoi(argv[5]);
    for (int round = 0; round < 3; ++round) {
        RECT outer, inner;
        GetWindowRect(window, &outer);
        GetClientRect(window, &inner);
        POINT origin {0, 0};
        ClientToScreen(window, &origin);
        const int left = origin.x - outer.left, top = origin.y - outer.top;
        const int right = (outer.right - outer.left) - left - inner.right,
                  bottom = (outer.bottom - outer.top) - top - inner.bottom;
        // The frame around the client area, as it is now: set again until it settles.
        if (!SetWindowPos(
                window, nullptr, x - left, y - top, w + left + right, h + top + bottom, SWP_NOZORDER | SWP_NOACTIVATE))
            return 3;
        Sleep(300);
    }
    return 0;
}
