// The press benchmark's mouse: one X connection kept open, driven by commands on standard input,
// one per line, each answered with one line:
//   move X Y   the pointer to X, Y (root-window coordinates); answers "ok"
//   down       the left button pressed; answers "ok"
//   up         the left button released; answers the time just before the release was sent, in
//              seconds since the epoch to the microsecond (as bash's $EPOCHREALTIME)
// A program started for each event (xdotool) would put its own start-up, a few milliseconds,
// between the time taken and the release.
//
// usage: plenvik_clicker  (DISPLAY names the display)

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void die(const std::string &why)
{
    std::fprintf(stderr, "clicker: %s\n", why.c_str());
    std::exit(2);
}

// Sends one fake input event and waits until the server has handled it.
void fake(xcb_connection_t *c, xcb_window_t root, std::uint8_t type, std::uint8_t detail, std::int16_t x = 0,
    std::int16_t y = 0)
{
    const xcb_void_cookie_t cookie = xcb_test_fake_input_checked(c, type, detail, XCB_CURRENT_TIME, root, x, y, 0);
    if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
        std::free(error);
        die("the X server refused a fake input event");
    }
}

void answer(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

int main()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        die("cannot connect to the X server");
    const std::unique_ptr<xcb_test_get_version_reply_t, decltype(&std::free)> version(
        xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 2), nullptr), &std::free);
    if (!version)
        die("the X server has no XTEST extension");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "move") {
            int x = 0, y = 0;
            if (!(words >> x >> y))
                die("move needs X and Y");
            fake(c, root, XCB_MOTION_NOTIFY, 0, std::int16_t(x), std::int16_t(y));
            answer("ok");
        } else if (command == "down") {
            fake(c, root, XCB_BUTTON_PRESS, 1);
            answer("ok");
        } else if (command == "up") {
            timespec now {};
            clock_gettime(CLOCK_REALTIME, &now);
            fake(c, root, XCB_BUTTON_RELEASE, 1);
            char time[32];
            std::snprintf(time, sizeof time, "%lld.%06ld", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
            answer(time);
        } else {
            die("unknown command: " + line);
        }
    }
    xcb_disconnect(c);
    return 0;
}
